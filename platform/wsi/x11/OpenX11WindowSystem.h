#pragma once

#include "wsi/WindowSystem.h"

#include <memory>
#include <string>

namespace wsi {

// The window system on the X display `displayName`, or DISPLAY's when it is empty. Throws
// DisplayUnavailable, with a message for stderr, when it cannot be used.
std::unique_ptr<WindowSystem> OpenX11WindowSystem(const std::string& displayName = {});

} // namespace wsi
