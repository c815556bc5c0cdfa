#pragma once

#include "gdi/Types.h"

#include <optional>
#include <vector>

namespace wsi::x11 {

// The screen's monitors as rectangles of the root window, and the primary one if the desktop
// names one.
struct ScreenLayout {
    gdi::RECT Root;
    std::vector<gdi::RECT> Monitors;
    std::optional<std::size_t> Primary;

    // The primary monitor, else the first, else the whole root window.
    gdi::RECT Main() const;
    // The monitor that holds the point, else Main().
    gdi::RECT MonitorAt(gdi::POINT point) const;
};

// The top-left corner of a dialog of `size` placed centred over `owner` (its client area on the
// root window), or over the main monitor when there is no owner, then moved so that it lies
// wholly on the monitor it is centred on; a dialog larger than that monitor starts at its
// top-left corner.
gdi::POINT PlaceDialog(const ScreenLayout& layout, std::optional<gdi::RECT> owner, gdi::SIZE size);

} // namespace wsi::x11
