#pragma once

#include <string>

struct SDL_Window;

// The few things SDL does not do for X11 windows.
namespace wsi::x11 {

// The X resource Xft.dpi of the display that DISPLAY names, rounded; 0 when it is not set.
int ReadXftDpi();

// Sets the window class (WM_CLASS), which desktops match with the desktop entry.
void SetWindowClass(SDL_Window* window, const std::string& appId);

// Installs the process's X error handlers; must come before SDL opens the display, because SDL
// puts back at exit the handlers it found. A lost display connection ends the process with a
// message on stderr instead of leaving it blocked. A wake-up event SDL sends to one of its
// windows just as that window is destroyed fails harmlessly and is ignored.
void InstallErrorHandlers();

} // namespace wsi::x11
