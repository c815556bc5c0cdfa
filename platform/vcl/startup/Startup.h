#pragma once

#include "gdi/FontSystem.h"
#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/EntryFunction.h"
#include "wsi/WindowSystem.h"

#include <string>

namespace vcl {

struct ProgramInfo {
    std::string Title;       // the application's title: the executable's name
    std::string AppId;       // the window class, matching the desktop entry
    std::string CommandLine; // what followed the program's name
};

// The platform's life around a program: installs the module's resources, the look its manifest
// asks for, the screen's resolution and the desktop's text settings (in the current font
// system), and creates Application with the icon MAINICON and the loop's idle work: the start
// of the program's way to assistive technology, if it has one, after the first frame, and the
// font choices kept whenever the loop goes to sleep. At the end it destroys Application's
// components and Application itself and gives the font system its previous text settings. The
// window system, the font system and the resources must outlive it.
class PlatformScope {
public:
    PlatformScope(wsi::WindowSystem& windowSystem, const ResourceTable& resources,
                  const ProgramInfo& info, AccessibilityStarter accessibility = {});
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

private:
    gdi::FontSystem& fonts_;
    gdi::DesktopTextSettings previousTextSettings_;
};

// Runs `entry` inside a PlatformScope and returns its result.
int RunProgram(wsi::WindowSystem& windowSystem, const ResourceTable& resources, EntryFunction entry,
               const ProgramInfo& info, AccessibilityStarter accessibility = {});

} // namespace vcl
