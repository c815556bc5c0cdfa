/*
 * Checks three parts of a Wayland window frame without needing a display: its geometry and hit
 * testing, the reading of a configure's state array, and the recognition of double presses on the
 * title. A layout is built from the client size and flags and then only queried, and the states
 * are decoded afresh for each row. The press detector alone carries state from one call to the
 * next, so its rows must run in the order given.
 */
#include "wsi/wayland/FrameLayout.h"

#include "wsi/wayland/TitleClicks.h"
#include "wsi/wayland/ToplevelStates.h"
#include "wsi/wayland/WaylandCalls.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace wsi {
namespace {

using Action = FrameLayout::Action;
using Press = FrameLayout::Press;

TEST(FrameLayoutTest, TheFrameReachesPastTheClientAreaByItsBorderAndTitle) {
    const FrameLayout layout(572, 54, true);
    // The side borders add 4 each, hence 572 + 8. In height there is only one more border, at the
    // bottom, because the top one lies inside the title's 24: 54 + 24 + 4 = 82.
    EXPECT_EQ(layout.Size(), (gdi::SIZE{572 + 8, 54 + 24 + 4}));
    const gdi::RECT close = layout.CloseBox();
    EXPECT_EQ(close.right, 580 - FrameLayout::Border);
    EXPECT_EQ(close.Width(), close.Height());
    EXPECT_LE(layout.TitleText().right, close.left);
}

TEST(FrameLayoutTest, EachPartOfTheFrameAsksForItsOwnAction) {
    const FrameLayout sizeable(572, 54, true);
    const FrameLayout fixed(572, 54, false);
    const gdi::RECT close = sizeable.CloseBox();
    const double closeX = (close.left + close.right) / 2.0;
    const double closeY = (close.top + close.bottom) / 2.0;
    const struct {
        // Points count from the frame's top left corner and may be fractions: in a frame of 580 by
        // 82, the point 579.9, 81.9 is still in the bottom right corner.
        double X, Y;
        // Without resizing, the top edge acts as title bar and moves the window, while the side
        // and bottom edges give the empty Press.
        Press Sizeable, Fixed;
    } cases[] = {
        {300, 12, {Action::Move}, {Action::Move}},
        {closeX, closeY, {Action::Close}, {Action::Close}},
        {1, 1, {Action::Resize, XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT}, {Action::Move}},
        {300, 1, {Action::Resize, XDG_TOPLEVEL_RESIZE_EDGE_TOP}, {Action::Move}},
        {578.5, 1, {Action::Resize, XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT}, {Action::Move}},
        {2, 40, {Action::Resize, XDG_TOPLEVEL_RESIZE_EDGE_LEFT}, {}},
        {579, 40, {Action::Resize, XDG_TOPLEVEL_RESIZE_EDGE_RIGHT}, {}},
        {300, 80, {Action::Resize, XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM}, {}},
        {0, 81, {Action::Resize, XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT}, {}},
        {579.9, 81.9, {Action::Resize, XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT}, {}},
        // The middle, which the client area covers.
        {300, 40, {}, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sizeable.HitTest(c.X, c.Y), c.Sizeable) << c.X << ", " << c.Y;
        EXPECT_EQ(fixed.HitTest(c.X, c.Y), c.Fixed) << c.X << ", " << c.Y;
    }
}

TEST(FrameLayoutTest, WithoutABorderTheTitleBarSpansTheClientAreaAndNothingResizes) {
    const FrameLayout maximised(1024, 744, true, false);
    EXPECT_EQ(maximised.Size(), (gdi::SIZE{1024, 744 + 24}));
    EXPECT_EQ(maximised.BorderWidth(), 0);
    EXPECT_EQ(maximised.HitTest(0, 0), Press{Action::Move});
    EXPECT_EQ(maximised.HitTest(1023.5, 10), Press{Action::Move});
    // Row 767 is the last of 768. With a border it would be the bottom edge; here it belongs to
    // the client area and asks for nothing.
    EXPECT_EQ(maximised.HitTest(0, 767), Press{});
    // The close box keeps its distance of Border from the right edge even though BorderWidth() is
    // 0.
    EXPECT_EQ(maximised.CloseBox().right, 1024 - FrameLayout::Border);
}

TEST(ToplevelStatesTest, TheStatesOfAConfigureAreReadAndUnknownOnesIgnored) {
    const struct {
        std::vector<std::uint32_t> States;
        ToplevelStates Expected;
        // Maximised, fullscreen and tiled windows have no border; activation alone does not take
        // it away. Tiling on the left or at the bottom sets the same Tiled flag.
        bool Bordered;
    } cases[] = {
        {{}, {}, true},
        {{XDG_TOPLEVEL_STATE_ACTIVATED}, {.Activated = true}, true},
        {{XDG_TOPLEVEL_STATE_MAXIMIZED, XDG_TOPLEVEL_STATE_ACTIVATED},
         {.Activated = true, .Maximized = true},
         false},
        {{XDG_TOPLEVEL_STATE_FULLSCREEN}, {.Fullscreen = true}, false},
        {{XDG_TOPLEVEL_STATE_TILED_LEFT, XDG_TOPLEVEL_STATE_RESIZING}, {.Tiled = true}, false},
        {{XDG_TOPLEVEL_STATE_TILED_BOTTOM, 999}, {.Tiled = true}, false},
    };
    for (const auto& c : cases) {
        // wl_array points to mutable data, so the const row is copied first. Its size and capacity
        // are in bytes: two states make 8.
        std::vector<std::uint32_t> values = c.States;
        wl_array array{values.size() * sizeof(std::uint32_t), values.size() * sizeof(std::uint32_t),
                       values.data()};
        const ToplevelStates states = ToplevelStates::From(array);
        EXPECT_EQ(states, c.Expected) << c.States.size();
        EXPECT_EQ(states.Bordered(), c.Bordered) << c.States.size();
    }
}

TEST(TitleClicksTest, TwoPressesCloseInTimeAndPlaceAreADoubleClickAndAThirdStartsAnew) {
    const struct {
        std::uint32_t Time;
        double X, Y;
        bool Double;
    } presses[] = {
        {1000, 100, 10, false},    {1400, 103, 13, true},      // within 400 ms and 4 units
        {1500, 103, 13, false},    {1901, 103, 13, false},     // 401 ms later
        {2000, 103, 13, true},     {3000, 100, 10, false},     // after a double-click, anew
        {3100, 105, 10, false},    {0xFFFFFF00, 50, 5, false}, // 5 units away
        {0x00000010, 50, 5, true},                             // across the clock's wrap
    };
    // One detector sees all rows, so each result depends on the rows before it. The press at 1400
    // is 3 away on both axes, about 4.24 in a straight line, and still counts: the limit of 4
    // holds for each axis. Across the wrap, unsigned subtraction gives 0x10 - 0xFFFFFF00 = 0x110,
    // or 272 ms.
    TitleClicks clicks;
    for (const auto& press : presses) {
        EXPECT_EQ(clicks.Press(press.Time, press.X, press.Y), press.Double) << press.Time;
    }
}

} // namespace
} // namespace wsi
