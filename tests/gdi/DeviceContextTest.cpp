/*
 * Draws on small surfaces through a DeviceContext and compares every pixel with a colour worked
 * out independently for its position. Most tests follow one path: fill a surface, set clip, origin
 * or damage sink on the context, draw, then check pixels through ExpectPixels. Where a damage sink
 * is attached, the rectangle it gathered is checked as well, so both painting too much and
 * reporting too much are caught. Rectangles are half-open throughout, with right and bottom left
 * out. The parameterised suites keep the drawing steps in one test body and put the varying input
 * in a table.
 */
#include "gdi/DeviceContext.h"

#include <functional>
#include <gtest/gtest.h>

namespace gdi {
namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// Checks every pixel of `surface` against `expected(x, y)` and names the first few that differ.
void ExpectPixels(const Surface& surface, const std::function<COLORREF(int, int)>& expected) {
    // Counts every mismatch, while the `<= 5` limits only the messages. A message evaluates
    // `expected` a second time for that pixel, so a callback with side effects must give the same
    // result when repeated, as the UnionRect calls below do.
    int wrong = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            if (surface.GetPixel(x, y) != expected(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex
                              << surface.GetPixel(x, y) << ", expected " << expected(x, y);
    EXPECT_EQ(wrong, 0);
}

// {2, 3, 6, 8} covers columns 2 to 5 and rows 3 to 7, which is 20 pixels.
TEST(DeviceContextTest, FillRectLeavesRightAndBottomOut) {
    Surface surface(10, 10, White);
    DeviceContext dc(surface);
    dc.FillRect({2, 3, 6, 8}, {BS_SOLID, Red});
    // The null brush carries a colour and covers the red area too, so if it painted anything,
    // green would show.
    dc.FillRect({1, 1, 9, 9}, {BS_NULL, Green});
    ExpectPixels(surface, [](int x, int y) {
        return RECT{2, 3, 6, 8}.Contains(x, y) ? Red : White;
    });
}

// One pen and brush combination, with a function that gives the expected colour of each pixel.
struct RectangleCase {
    const char* Name;
    LogPen Pen;
    LogBrush Brush;
    // What pixel (x, y) of Rectangle(1, 2, 8, 7) on white should be.
    std::function<COLORREF(int, int)> Expected;
};

// The rectangle holds columns 1 to 7 and rows 2 to 6, so its last column and row are 7 and 6, not
// 8 and 7. Contains is needed because x == 1 alone would also accept (1, 0), which lies above the
// rectangle.
bool OnOutline(int x, int y) {
    return RECT{1, 2, 8, 7}.Contains(x, y) && (x == 1 || x == 7 || y == 2 || y == 6);
}

class RectangleTest : public testing::TestWithParam<RectangleCase> {};

TEST_P(RectangleTest, DrawsOnTheRectanglesOwnPixels) {
    Surface surface(10, 10, White);
    DeviceContext dc(surface);
    dc.SelectPen(GetParam().Pen);
    dc.SelectBrush(GetParam().Brush);
    dc.Rectangle(1, 2, 8, 7);
    ExpectPixels(surface, GetParam().Expected);
}

// The three rows separate the parts of Rectangle: outline with fill, outline alone and fill alone.
// The unused pen or brush still has a colour of its own, so drawing with it would be noticed.
INSTANTIATE_TEST_SUITE_P(
    Pens, RectangleTest,
    testing::Values(
        RectangleCase{
            "OutlineAndFill",
            {PS_SOLID, Blue},
            {BS_SOLID, Green},
            [](int x, int y) {
                return OnOutline(x, y) ? Blue : RECT{1, 2, 8, 7}.Contains(x, y) ? Green : White;
            }},
        RectangleCase{"HollowBrushDrawsOnlyTheOutline",
                      {PS_SOLID, Blue},
                      {BS_NULL, Green},
                      [](int x, int y) { return OnOutline(x, y) ? Blue : White; }},
        RectangleCase{"NullPenFillsOnePixelLess",
                      {PS_NULL, Blue},
                      {BS_SOLID, Green},
                      [](int x, int y) {
                          // Without an outline the last column and row are not filled either: the
                          // fill covers columns 1 to 6 and rows 2 to 5.
                          return RECT{1, 2, 7, 6}.Contains(x, y) ? Green : White;
                      }}),
    [](const testing::TestParamInfo<RectangleCase>& param) { return param.param.Name; });

TEST(DeviceContextTest, ClipAndOriginLeaveTheFenceUntouched) {
    Surface surface(20, 20, White);
    DeviceContext dc(surface);
    RECT damage{};
    dc.SetDamageSink(&damage);
    dc.SetClip({5, 4, 15, 12});
    // The origin moves what is drawn but not the clip, which stays in surface coordinates.
    dc.SetOrigin({3, 2});
    dc.FillRect({0, 0, 4, 4}, {BS_SOLID, Red}); // lands on 3..7 x 2..6, clipped to 5..7 x 4..6
    // Damage is what was really painted, not what was asked for: columns 5 and 6, rows 4 and 5.
    EXPECT_EQ(damage, (RECT{5, 4, 7, 6}));
    dc.FillRect({-100, -100, 100, 100}, {BS_SOLID, Green});
    dc.SelectPen({PS_SOLID, Green});
    dc.SelectBrush({BS_SOLID, Green});
    // With the origin added this runs from -47 to 52, so its outline lies outside the 20 x 20
    // surface and only the fill reaches the clip.
    dc.Rectangle(-50, -50, 50, 50);
    ExpectPixels(surface, [](int x, int y) {
        return RECT{5, 4, 15, 12}.Contains(x, y) ? Green : White;
    });
    // The sink gathers across calls: it began as {5, 4, 7, 6} and the large green fill widened it
    // to the whole clip, beyond which nothing may be reported.
    EXPECT_EQ(damage, (RECT{5, 4, 15, 12}));
}

TEST(DeviceContextTest, ClipIsKeptInsideTheSurface) {
    Surface surface(8, 6, White);
    DeviceContext dc(surface);
    // Left -5 is raised to 0, right and bottom 50 are lowered to 8 and 6, and top 2 already fits.
    dc.SetClip({-5, 2, 50, 50});
    EXPECT_EQ(dc.Clip(), (RECT{0, 2, 8, 6}));
}

// Gives each position its own colour, so a pixel fetched from the wrong place is noticed. (2, 1)
// becomes RGB(12, 21, 99), and no result equals the White or Blue used as background.
COLORREF Pattern(int x, int y) {
    return RGB(std::uint8_t(10 + x), std::uint8_t(20 + y), 99);
}

struct BlitCase {
    const char* Name;
    // X, Y, W and H place the copy on the destination, and Sx, Sy is the source point that lands
    // on its corner. Any of the corners may be negative.
    int X, Y, W, H, Sx, Sy;
    RECT DestClip;
};

class BitBltTest : public testing::TestWithParam<BlitCase> {};

// Each destination pixel takes the source pixel at the same offset from the copy's corner, if
// that source pixel exists and the destination pixel is inside the clip; nothing else changes.
TEST_P(BitBltTest, CopiesOnlyWhatBothSidesHold) {
    const BlitCase c = GetParam();
    Surface from(8, 6, White);
    for (int y = 0; y < from.Height(); ++y)
        for (int x = 0; x < from.Width(); ++x)
            from.SetPixel(x, y, Pattern(x, y));
    Surface to(10, 9, Blue);
    DeviceContext source(from);
    DeviceContext dest(to);
    dest.SetClip(c.DestClip);
    RECT damage{};
    dest.SetDamageSink(&damage);
    dest.BitBlt(c.X, c.Y, c.W, c.H, source, c.Sx, c.Sy);

    // Filled in by `expected` as ExpectPixels walks the surface, so it may be compared with the
    // damage only after that call.
    RECT copied{};
    const auto expected = [&](int x, int y) {
        // In SourceOverhangsEverySide, X is 1 and Sx is -2, so columns 1 and 2 map to -2 and -1
        // and stay blue, and column 3 is the first to be copied. The copied area comes to {3, 2,
        // 10, 8}.
        const int sx = x - c.X + c.Sx;
        const int sy = y - c.Y + c.Sy;
        const bool inCopy = x >= c.X && x < c.X + c.W && y >= c.Y && y < c.Y + c.H;
        if (!inCopy || !from.Bounds().Contains(sx, sy) || !c.DestClip.Contains(x, y))
            return Blue;
        // Every pattern colour differs from blue, so each copied pixel is also a changed one and
        // the union equals the damage expected.
        copied = UnionRect(copied, {x, y, x + 1, y + 1});
        return Pattern(sx, sy);
    };
    ExpectPixels(to, expected);
    EXPECT_EQ(damage, copied);
}

// NothingInCommon starts at source column 20 of 8, so nothing is copied and the damage must stay
// an empty rectangle.
INSTANTIATE_TEST_SUITE_P(
    Clipping, BitBltTest,
    testing::Values(BlitCase{"Inside", 2, 1, 4, 3, 1, 2, {0, 0, 10, 9}},
                    BlitCase{"SourceOverhangsEverySide", 1, 1, 12, 10, -2, -1, {0, 0, 10, 9}},
                    BlitCase{"DestOverhangsEverySide", -3, -2, 8, 6, 0, 0, {0, 0, 10, 9}},
                    BlitCase{"DestClipCutsIn", 0, 0, 8, 6, 0, 0, {2, 3, 5, 9}},
                    BlitCase{"NothingInCommon", 0, 0, 4, 4, 20, 0, {0, 0, 10, 9}}),
    [](const testing::TestParamInfo<BlitCase>& param) { return param.param.Name; });

// Copying a picture over an earlier copy of itself changes, and so reports, only what differs.
TEST(DeviceContextTest, BitBltReportsOnlyThePixelsItChanged) {
    Surface from(8, 6, White);
    Surface to(8, 6, White);
    DeviceContext source(from);
    DeviceContext dest(to);
    RECT damage{};
    dest.SetDamageSink(&damage);
    dest.BitBlt(0, 0, 8, 6, source, 0, 0);
    EXPECT_TRUE(damage.IsEmpty()) << "nothing differs";
    from.SetPixel(2, 1, Blue);
    from.SetPixel(5, 3, Blue);
    dest.BitBlt(0, 0, 8, 6, source, 0, 0);
    // The report is one box around both changed pixels, (2, 1) and (5, 3), with right and bottom
    // one past the last. It also takes in unchanged pixels between them.
    EXPECT_EQ(damage, (RECT{2, 1, 6, 4}));
    EXPECT_EQ(to.GetPixel(5, 3), Blue);
}

struct RecopyCase {
    const char* Name;
    // Done between two copies of `from` onto the same place of `to`.
    std::function<void(Surface& from, Surface& to)> Between;
};

class BitBltRecopyTest : public testing::TestWithParam<RecopyCase> {};

// A copy over an earlier copy looks only at what the source changed since, and only while
// nothing else has written either side in a way it cannot see: whatever happened between the
// copies, the second leaves the destination equal to the source and reports what differed.
TEST_P(BitBltRecopyTest, LeavesTheDestinationEqualToTheSource) {
    Surface from(8, 6, White);
    Surface to(12, 10, Blue);
    DeviceContext dest(to);
    // `dest` lives through both copies, while the source context is made anew for each.
    const auto copy = [&] {
        DeviceContext source(from);
        dest.BitBlt(2, 3, 8, 6, source, 0, 0);
    };
    copy();
    GetParam().Between(from, to);
    // Taken after the edit and before the second copy. It gives the expected colours outside the
    // copy and the base against which a difference is measured.
    const Surface between(to);
    RECT damage{};
    // Attached only now, so that the first copy and the edit are not part of the reported damage.
    dest.SetDamageSink(&damage);
    copy();

    RECT differed{};
    ExpectPixels(to, [&](int x, int y) {
        const bool inCopy = RECT{2, 3, 10, 9}.Contains(x, y);
        const COLORREF expected = inCopy ? from.GetPixel(x - 2, y - 3) : between.GetPixel(x, y);
        // In SourceDrawnOn the source turns red in {1, 2, 4, 3}, which lands at {3, 5, 6, 6} after
        // the offset of 2 and 3, and only that may be reported.
        if (expected != between.GetPixel(x, y))
            differed = UnionRect(differed, {x, y, x + 1, y + 1});
        return expected;
    });
    EXPECT_EQ(damage, differed);
}

INSTANTIATE_TEST_SUITE_P(
    Between, BitBltRecopyTest,
    testing::Values(
        RecopyCase{"Nothing", [](Surface&, Surface&) {}},
        RecopyCase{"SourceDrawnOn",
                   [](Surface& from, Surface&) {
                       DeviceContext(from).FillRect({1, 2, 4, 3}, {BS_SOLID, Red});
                   }},
        RecopyCase{"DestinationDrawnOn",
                   [](Surface&, Surface& to) {
                       // Covers the margin around the copy as well: the second copy must bring
                       // back its own 8 x 6 pixels and leave the margin green.
                       DeviceContext(to).FillRect({0, 0, 12, 10}, {BS_SOLID, Green});
                   }},
        RecopyCase{"DestinationPixelSet", [](Surface&, Surface& to) { to.SetPixel(5, 5, Red); }},
        RecopyCase{"SourceReplaced", [](Surface& from, Surface&) { from = Surface(8, 6, Green); }},
        RecopyCase{"SourceDrawnOnThenCopiedElsewhere",
                   [](Surface& from, Surface&) {
                       from.SetPixel(0, 0, Red);
                       Surface other(8, 6, Blue);
                       // This copy picks up the source's change first. The later copy to `to` must
                       // still see it, so having been copied once cannot count as seen by every
                       // destination.
                       DeviceContext(other).BitBlt(0, 0, 8, 6, DeviceContext(from), 0, 0);
                   }},
        RecopyCase{"DestinationCopiedOverFromElsewhere",
                   [](Surface&, Surface& to) {
                       Surface other(12, 10, Red);
                       // Here the destination is overwritten by a BitBlt from another surface
                       // rather than by a fill, and the next copy must notice that too.
                       DeviceContext(to).BitBlt(0, 0, 12, 10, DeviceContext(other), 0, 0);
                   }}),
    [](const testing::TestParamInfo<RecopyCase>& param) { return param.param.Name; });

// The shifts cover moving down and right, up and left, and sideways within the same rows. A copy
// that went in one fixed direction would, for some of them, read pixels it had already
// overwritten.
TEST(DeviceContextTest, BitBltWithinOneSurfaceCopiesOverlapsIntact) {
    for (const POINT shift : {POINT{1, 2}, POINT{-2, -1}, POINT{3, 0}}) {
        Surface surface(12, 12, White);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                surface.SetPixel(x, y, Pattern(x, y));
        DeviceContext dc(surface);
        // The same context is source and destination. For shift (1, 2) the block at (2, 2) goes to
        // (3, 4), and the two overlap in 4 x 3 pixels.
        dc.BitBlt(2 + shift.x, 2 + shift.y, 5, 5, dc, 2, 2);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(surface.GetPixel(2 + shift.x + x, 2 + shift.y + y), Pattern(2 + x, 2 + y))
                    << "shift " << shift.x << "," << shift.y << " at " << x << "," << y;
    }
}

} // namespace
} // namespace gdi
