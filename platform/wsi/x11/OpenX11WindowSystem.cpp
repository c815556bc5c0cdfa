/*
 * Hides the concrete X11 class behind the WindowSystem interface that callers receive.
 */
#include "wsi/x11/OpenX11WindowSystem.h"

#include "wsi/x11/X11WindowSystem.h"

namespace wsi {

std::unique_ptr<WindowSystem> OpenX11WindowSystem(const std::string& displayName) {
    return std::make_unique<X11WindowSystem>(displayName);
}

} // namespace wsi
