#pragma once

#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/WinMain.h"
#include "wsi/WindowSystem.h"

#include <memory>
#include <string>

namespace vcl {

using EntryFunction = int (*)(HINSTANCE, HINSTANCE, LPSTR, int);

struct ProgramInfo {
    std::string Title;       // the application's title: the executable's name
    std::string AppId;       // the window class, matching the desktop entry
    std::string CommandLine; // what followed the program's name
};

// Runs a program on the given window system: installs the module's resources and the look its
// manifest asks for, creates Application with the icon MAINICON, calls `entry`, then destroys
// Application with its components. Returns the entry function's result.
int RunProgram(std::unique_ptr<wsi::WindowSystem> windowSystem, const ResourceTable& resources,
               EntryFunction entry, const ProgramInfo& info);

} // namespace vcl
