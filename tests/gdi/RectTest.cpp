/*
 * Checks rectangle subtraction against a table of cuts, then the splitting of a rectangle around
 * an inner one. Subtraction answers with an optional rectangle, so a cut that leaves an awkward
 * shape differs from a cut that leaves nothing. The split is checked band by band in a fixed
 * order, then by area.
 */
#include "gdi/Types.h"

#include <gtest/gtest.h>
#include <optional>

namespace gdi {
namespace {

constexpr RECT From{10, 20, 50, 60};

struct SubtractCase {
    const char* Name;
    RECT Cut;
    // An empty RECT means nothing is left, while nullopt means the rest is no rectangle. Callers
    // must keep the two apart.
    std::optional<RECT> Left;
};

class SubtractRectTest : public testing::TestWithParam<SubtractCase> {};

// What is left must be a rectangle for the result to be one; a cut in the middle of a side or
// of the area leaves a shape no rectangle describes.
TEST_P(SubtractRectTest, LeavesARectangleOnlyWhereTheCutSpansASide) {
    EXPECT_EQ(SubtractRect(From, GetParam().Cut), GetParam().Left);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, SubtractRectTest,
    testing::Values(SubtractCase{"Disjoint", {60, 20, 70, 60}, From},
                    SubtractCase{"Covering", {0, 0, 100, 100}, RECT{}},
                    SubtractCase{"TopBand", {0, 0, 100, 30}, RECT{10, 30, 50, 60}},
                    SubtractCase{"BottomBand", {10, 40, 50, 60}, RECT{10, 20, 50, 40}},
                    SubtractCase{"LeftBand", {10, 20, 25, 60}, RECT{25, 20, 50, 60}},
                    SubtractCase{"RightBand", {30, 0, 90, 90}, RECT{10, 20, 30, 60}},
                    SubtractCase{"Corner", {40, 50, 60, 70}, std::nullopt},
                    SubtractCase{"MiddleOfATopSide", {20, 0, 30, 30}, std::nullopt},
                    SubtractCase{"Middle", {20, 30, 40, 50}, std::nullopt},
                    SubtractCase{"AcrossTheMiddle", {0, 30, 100, 40}, std::nullopt}),
    [](const testing::TestParamInfo<SubtractCase>& param) { return param.param.Name; });

TEST(OutsideTest, BandsTileWhatLiesOutsideTheInnerRectangle) {
    const RECT inner{20, 30, 40, 50};
    const auto parts = Outside(From, inner);
    ASSERT_EQ(parts.size(), 4U);
    // The order is top, bottom, left, right. The first two run the full width, so the side bands
    // cover rows 30 to 50 alone and no corner counts twice.
    EXPECT_EQ(parts[0], (RECT{10, 20, 50, 30}));
    EXPECT_EQ(parts[1], (RECT{10, 50, 50, 60}));
    EXPECT_EQ(parts[2], (RECT{10, 30, 20, 50}));
    EXPECT_EQ(parts[3], (RECT{40, 30, 50, 50}));
    // The bands add up to 400 + 400 + 200 + 200 = 1200, which is 40 x 40 less 20 x 20.
    int area = 0;
    for (const RECT& part : parts)
        area += part.Width() * part.Height();
    EXPECT_EQ(area, From.Width() * From.Height() - inner.Width() * inner.Height());
}

} // namespace
} // namespace gdi
