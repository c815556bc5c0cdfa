#pragma once

#include "gdi/Types.h"

#include <algorithm>

namespace wsi {

// The longest side a window's pixel surface may have, whatever the screen: 16384 x 16384 pixels
// are 1 GiB, beyond any screen the program expects.
constexpr int LongestSurfaceSide = 16384;

// The client size a window's surface takes when the window is `client` large on a screen of
// `screen` (empty when unknown): no side longer than the screen's or LongestSurfaceSide, and none
// shorter than one pixel. Another client can make a window 32767 pixels square; the part past
// the screen could never all be seen at once, so it is not drawn and costs no memory.
inline gdi::SIZE BoundedSurfaceSize(gdi::SIZE client, gdi::SIZE screen) {
    const auto side = [](int wanted, int screenSide) {
        const int longest =
            screenSide > 0 ? std::min(screenSide, LongestSurfaceSide) : LongestSurfaceSide;
        return std::clamp(wanted, 1, longest);
    };
    return {side(client.cx, screen.cx), side(client.cy, screen.cy)};
}

} // namespace wsi
