#pragma once

#include <cstdint>
#include <optional>

namespace wsi {

// Tells a double-click on a title bar from two single ones: a second press of the same button
// within DoubleClickTime of the first and no further than DoubleClickDistance from it, in the
// compositor's logical units and its input clock (milliseconds). A third press starts anew.
class TitleClicks {
public:
    static constexpr std::uint32_t DoubleClickTime = 400;
    static constexpr double DoubleClickDistance = 4;

    // Notes a press at (x, y) and time; returns whether it ends a double-click.
    bool Press(std::uint32_t time, double x, double y);

private:
    struct Earlier {
        std::uint32_t Time;
        double X, Y;
    };
    std::optional<Earlier> first_;
};

} // namespace wsi
