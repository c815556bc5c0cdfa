/*
 * Picks a monitor by the owner's centre, or the main monitor without an owner, then fits each axis
 * into it separately. The result depends only on the layout and sizes passed in.
 */
#include "wsi/x11/DialogPlacement.h"

#include <algorithm>

namespace wsi::x11 {

namespace {

gdi::POINT Centre(const gdi::RECT& rect) {
    return {rect.left + rect.Width() / 2, rect.top + rect.Height() / 2};
}

// The start of a span of `length` centred on `centre`, moved within [low, high).
int Fit(int centre, int length, int low, int high) {
    // The outer max wins, so a span too long for the range starts at low: centre 500, length 1200
    // in [0, 1000) gives min(-100, -200) = -200, then 0.
    return std::max(low, std::min(centre - length / 2, high - length));
}

} // namespace

gdi::RECT ScreenLayout::Main() const {
    // An index past the end of Monitors counts as no primary.
    if (Primary && *Primary < Monitors.size())
        return Monitors[*Primary];
    return Monitors.empty() ? Root : Monitors.front();
}

gdi::RECT ScreenLayout::MonitorAt(gdi::POINT point) const {
    const auto found = std::find_if(Monitors.begin(), Monitors.end(), [&](const gdi::RECT& m) {
        return m.Contains(point.x, point.y);
    });
    return found != Monitors.end() ? *found : Main();
}

gdi::POINT PlaceDialog(const ScreenLayout& layout, std::optional<gdi::RECT> owner, gdi::SIZE size) {
    const gdi::POINT centre = owner ? Centre(*owner) : Centre(layout.Main());
    const gdi::RECT monitor = owner ? layout.MonitorAt(centre) : layout.Main();
    return {Fit(centre.x, size.cx, monitor.left, monitor.right),
            Fit(centre.y, size.cy, monitor.top, monitor.bottom)};
}

} // namespace wsi::x11
