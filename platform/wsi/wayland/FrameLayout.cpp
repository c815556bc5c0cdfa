/*
 * Computes a window frame's size and parts from its client area, and maps a point to the action a
 * press there starts.
 */
#include "wsi/wayland/FrameLayout.h"

#include "wsi/wayland/WaylandCalls.h"

namespace wsi {

FrameLayout::FrameLayout(int clientWidth, int clientHeight, bool resizable, bool bordered)
    : resizable_(resizable), border_(bordered ? Border : 0) {
    size_ = {clientWidth + 2 * border_, clientHeight + Title + border_};
}

gdi::RECT FrameLayout::CloseBox() const {
    // The margin is the constant Border, so the box keeps it in a frame without a border. A
    // bordered client 200 wide gives a frame 208 wide and a box from 188 to 204 across and 4 to 20
    // down.
    const int side = Title - 2 * Border;
    const int right = size_.cx - Border;
    return {right - side, Border, right, Border + side};
}

gdi::RECT FrameLayout::TitleText() const {
    return {2 * Border, 0, CloseBox().left, Title};
}

FrameLayout::Press FrameLayout::HitTest(double x, double y) const {
    const gdi::RECT close = CloseBox();
    if (x >= close.left && x < close.right && y >= close.top && y < close.bottom) {
        return {Action::Close};
    }
    if (resizable_) {
        // The edges are bits, so a corner combines two: x 2, y 2 gives top and left. With a border
        // of 0 no point inside the frame matches.
        std::uint32_t edges = 0;
        edges |= y < border_ ? XDG_TOPLEVEL_RESIZE_EDGE_TOP : 0;
        edges |= y >= size_.cy - border_ ? XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM : 0;
        edges |= x < border_ ? XDG_TOPLEVEL_RESIZE_EDGE_LEFT : 0;
        edges |= x >= size_.cx - border_ ? XDG_TOPLEVEL_RESIZE_EDGE_RIGHT : 0;
        if (edges) {
            return {Action::Resize, edges};
        }
    }
    return y < Title ? Press{Action::Move} : Press{};
}

} // namespace wsi
