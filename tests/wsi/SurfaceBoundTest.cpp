/*
 * Checks that BoundedSurfaceSize limits width and height independently, by the screen and by
 * LongestSurfaceSide.
 */
#include "wsi/SurfaceBound.h"

#include <gtest/gtest.h>

namespace {

TEST(SurfaceBoundTest, EachSideStopsAtTheScreensAndAtTheLongestSide) {
    struct Case {
        gdi::SIZE Client;
        gdi::SIZE Screen;
        gdi::SIZE Expected;
    };
    // On a 1280 x 800 screen, 300 x 5000 loses only height and becomes 300 x 800. A screen of 0 x
    // 0 sets no limit of its own, and sides of 0 or less become 1.
    const Case cases[] = {
        {{572, 54}, {1280, 800}, {572, 54}},
        {{32767, 32767}, {1280, 800}, {1280, 800}},
        {{300, 5000}, {1280, 800}, {300, 800}},
        {{32767, 32767}, {}, {wsi::LongestSurfaceSide, wsi::LongestSurfaceSide}},
        {{40000, 100}, {32767, 32767}, {wsi::LongestSurfaceSide, 100}},
        {{0, -5}, {1280, 800}, {1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wsi::BoundedSurfaceSize(c.Client, c.Screen), c.Expected)
            << c.Client.cx << " x " << c.Client.cy << " on " << c.Screen.cx << " x " << c.Screen.cy;
    }
}

} // namespace
