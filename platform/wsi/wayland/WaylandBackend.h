#pragma once

#include "wsi/WindowSystem.h"

#include <memory>

namespace wsi {

// Opens the window system on the Wayland compositor the environment names (WAYLAND_DISPLAY).
// Throws DisplayUnavailable, whose message is meant for stderr, when it cannot.
std::unique_ptr<WindowSystem> OpenWaylandWindowSystem();

} // namespace wsi
