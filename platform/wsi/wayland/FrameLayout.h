#pragma once

#include "gdi/Types.h"

#include <cstdint>

namespace wsi {

// Where the parts of a window's own frame lie and what a press of the left button on each asks
// for: the title bar moves the window, the close box closes it, the border of a resizable window
// resizes it from that edge or corner. In the compositor's logical units, from the frame's
// top-left corner; the client area lies the border's width in from the sides and the bottom and
// Title down from the top. A maximised or tiled window's frame has no border.
class FrameLayout {
public:
    enum class Action : std::uint8_t { None, Move, Resize, Close, ToggleMaximized, WindowMenu };
    struct Press {
        Action What = Action::None;
        std::uint32_t Edges = 0; // xdg_toplevel resize edges, for Resize
        friend bool operator==(const Press&, const Press&) = default;
    };

    static constexpr int Title = 24;
    static constexpr int Border = 4;

    // The layout of a frame around a client area of the given size.
    FrameLayout(int clientWidth, int clientHeight, bool resizable, bool bordered = true);

    gdi::SIZE Size() const { return size_; }
    int BorderWidth() const { return border_; }
    gdi::RECT CloseBox() const;
    gdi::RECT TitleText() const;
    Press HitTest(double x, double y) const;

private:
    gdi::SIZE size_;
    bool resizable_ = false;
    int border_ = Border;
};

} // namespace wsi
