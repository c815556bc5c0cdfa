#include "wsi/OpenWindowSystem.h"

#include "wsi/DisplayUnavailable.h"
#include "wsi/x11/OpenX11WindowSystem.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace wsi {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

} // namespace

std::unique_ptr<WindowSystem> OpenWindowSystem() {
    if (IsSet("DISPLAY"))
        return OpenX11WindowSystem();
    throw DisplayUnavailable(std::string("cannot open a display: no X11 or Wayland display was "
                                         "found (DISPLAY and WAYLAND_DISPLAY are unset); to run "
                                         "without a screen use: xvfb-run ") +
                             program_invocation_name);
}

} // namespace wsi
