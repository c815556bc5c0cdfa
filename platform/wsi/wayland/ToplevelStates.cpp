/*
 * Folds the list of states in a toplevel's configure event into a few flags, starting from all
 * false, so a state missing from the list counts as ended.
 */
#include "wsi/wayland/ToplevelStates.h"

#include "wsi/wayland/WaylandCalls.h"

#include <cstdint>
#include <cstring>

namespace wsi {

ToplevelStates ToplevelStates::From(const wl_array& states) {
    ToplevelStates result;
    const auto* bytes = static_cast<const unsigned char*>(states.data);
    // The size is in bytes: 12 bytes hold three states, and a remainder shorter than one state is
    // not read.
    for (std::size_t at = 0; at + sizeof(std::uint32_t) <= states.size;
         at += sizeof(std::uint32_t)) {
        std::uint32_t state = 0;
        // Copying avoids assuming that the untyped data is aligned for a 32-bit read.
        std::memcpy(&state, bytes + at, sizeof state);
        switch (state) {
        case XDG_TOPLEVEL_STATE_ACTIVATED:
            result.Activated = true;
            break;
        case XDG_TOPLEVEL_STATE_MAXIMIZED:
            result.Maximized = true;
            break;
        case XDG_TOPLEVEL_STATE_FULLSCREEN:
            result.Fullscreen = true;
            break;
        case XDG_TOPLEVEL_STATE_TILED_LEFT:
        case XDG_TOPLEVEL_STATE_TILED_RIGHT:
        case XDG_TOPLEVEL_STATE_TILED_TOP:
        case XDG_TOPLEVEL_STATE_TILED_BOTTOM:
            result.Tiled = true;
            break;
        default:
            break;
        }
    }
    return result;
}

} // namespace wsi
