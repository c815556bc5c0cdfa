#include "wsi/wayland/FrameLayout.h"

#include "wsi/wayland/WaylandCalls.h"

#include <gtest/gtest.h>

namespace wsi {
namespace {

using Action = FrameLayout::Action;
using Press = FrameLayout::Press;

TEST(FrameLayoutTest, TheFrameReachesPastTheClientAreaByItsBorderAndTitle) {
    const FrameLayout layout(572, 54, true);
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
        double X, Y;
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

} // namespace
} // namespace wsi
