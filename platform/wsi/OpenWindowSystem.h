#pragma once

#include "wsi/WindowSystem.h"

#include <memory>

namespace wsi {

// The window system of the user's session: the X display that DISPLAY names. Throws
// DisplayUnavailable, with a message for stderr, when there is none or it cannot be used.
std::unique_ptr<WindowSystem> OpenWindowSystem();

} // namespace wsi
