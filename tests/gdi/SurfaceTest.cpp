/*
 * Checks how a surface reports the area changed since a version taken earlier. Each case takes a
 * version of a fresh surface, runs one action on it and compares the reported rectangle. Where the
 * history no longer reaches back to the version, or the version belongs to another surface, the
 * answer is the whole surface. Copies start an identity of their own, while a move carries the
 * history along.
 */
#include "gdi/Surface.h"

#include <functional>
#include <gtest/gtest.h>

namespace gdi {
namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);

struct ChangeCase {
    const char* Name;
    // Done to a fresh 10 x 8 surface after its version was taken.
    std::function<void(Surface&)> After;
    RECT Expected;
};

class SurfaceChangeTest : public testing::TestWithParam<ChangeCase> {};

TEST_P(SurfaceChangeTest, KnowsWhatChangedSinceAnEarlierVersion) {
    Surface surface(10, 8, White);
    // Must come before the version is taken: forgetting afterwards makes the version too old, and
    // every case would then report the full bounds.
    surface.ForgetChanges();
    const Surface::Version earlier = surface.CurrentVersion();
    GetParam().After(surface);
    EXPECT_EQ(surface.ChangedSince(earlier), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, SurfaceChangeTest,
    testing::Values(ChangeCase{"Nothing", [](Surface&) {}, RECT{}},
                    ChangeCase{"OnePixel", [](Surface& s) { s.SetPixel(3, 2, Red); },
                               RECT{3, 2, 4, 3}},
                    ChangeCase{"SpansOfTwoRows",
                               [](Surface& s) {
                                   // The answer is one bounding rectangle, not a list: columns 2
                                   // to 5 and 4 to 9 over rows 1 and 6 give {2, 1, 9, 7},
                                   // untouched rows between included.
                                   s.WriteArea({2, 1, 5, 2});
                                   s.WriteArea({4, 6, 9, 7});
                               },
                               RECT{2, 1, 9, 7}},
                    ChangeCase{"WrittenThenChangesForgotten",
                               [](Surface& s) {
                                   s.SetPixel(3, 2, Red);
                                   s.ForgetChanges();
                               },
                               RECT{0, 0, 10, 8}},
                    ChangeCase{"NewPixelsAssigned", [](Surface& s) { s = Surface(10, 8, White); },
                               RECT{0, 0, 10, 8}},
                    ChangeCase{"CopyAssigned",
                               [](Surface& s) {
                                   // Equal size and colour do not matter: assignment replaces the
                                   // pixels, so the earlier version can vouch for none of them.
                                   const Surface other(10, 8, White);
                                   s = other;
                               },
                               RECT{0, 0, 10, 8}}),
    [](const testing::TestParamInfo<ChangeCase>& param) { return param.param.Name; });

TEST(SurfaceTest, AVersionNamesTheSurfaceItWasTakenOf) {
    Surface one(4, 4, White);
    const Surface two(4, 4, White);
    const Surface copy(one);
    EXPECT_EQ(one.ChangedSince(two.CurrentVersion()), one.Bounds());
    EXPECT_EQ(one.ChangedSince(copy.CurrentVersion()), one.Bounds());
}

TEST(SurfaceTest, AMoveTakesThePixelsWithTheirHistory) {
    Surface from(6, 5, White);
    from.ForgetChanges();
    const Surface::Version earlier = from.CurrentVersion();
    from.SetPixel(1, 1, Red);
    const Surface moved(std::move(from));
    // The version was taken from the source before the move, and still yields the single pixel
    // written after it.
    EXPECT_EQ(moved.ChangedSince(earlier), (RECT{1, 1, 2, 2}));
    EXPECT_EQ(moved.GetPixel(1, 1), Red);
}

} // namespace
} // namespace gdi
