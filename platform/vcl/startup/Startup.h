#pragma once

#include "gdi/FontSystem.h"
#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/EntryFunction.h"
#include "wsi/WindowSystem.h"

#include <functional>
#include <string>

namespace vcl {

class TApplication;

struct ProgramInfo {
    std::string Title;       // the application's title: the executable's name
    std::string AppId;       // the window class, matching the desktop entry
    std::string CommandLine; // what followed the program's name
};

// The platform's life around a program: installs the module's resources, the look its manifest
// asks for, the screen's resolution and the desktop's text settings (in the current font
// system), and creates Application with the icon MAINICON and the program's way to assistive
// technology, if it has one, started after the first frame (AccessibilityStartHook); at the end
// destroys Application's components and Application itself and gives the font system its
// previous text settings. The window system, the font system and the resources must outlive it.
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

// What the program adds to Application before its entry runs: idle hooks, say.
using ApplicationSetUp = std::function<void(TApplication&)>;

// Runs `entry` inside a PlatformScope, after `setUp`, and returns its result.
int RunProgram(wsi::WindowSystem& windowSystem, const ResourceTable& resources, EntryFunction entry,
               const ProgramInfo& info, AccessibilityStarter accessibility = {},
               const ApplicationSetUp& setUp = {});

} // namespace vcl
