#pragma once

#include "wsi/WindowSystem.h"

#include <memory>

namespace wsi {

// The window system of the user's desktop session: Wayland where it has a compositor
// (WAYLAND_DISPLAY, or XDG_SESSION_TYPE=wayland with its socket), the X display that DISPLAY
// names otherwise. GLYPHSTRIP_BACKEND=wayland or =x11 chooses one and nothing else. Throws
// DisplayUnavailable, with a message for stderr, when none can be opened or used. A display that
// does not answer within StartupDeadlineSeconds ends the process with a message and status 1,
// and a termination signal meanwhile ends it at once (StartupDeadline).
std::unique_ptr<WindowSystem> OpenWindowSystem();

} // namespace wsi
