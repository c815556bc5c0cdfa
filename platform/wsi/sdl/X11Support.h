#pragma once

#include <string>

struct SDL_Window;

// The few things SDL does not do for X11 windows. Only for the x11 video driver.
namespace wsi::x11 {

// The X resource Xft.dpi of the display SDL uses, rounded; 0 when it is not set.
int ReadXftDpi();

// Sets the window class (WM_CLASS), which desktops match with the desktop entry.
void SetWindowClass(SDL_Window* window, const std::string& appId);

// Ends the process with a message on stderr when the display connection is lost, instead of
// leaving it blocked on a dead connection.
void ExitWhenConnectionLost();

} // namespace wsi::x11
