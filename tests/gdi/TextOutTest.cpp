/*
 * Checks text drawing and measuring by looking at the pixels and rectangles they produce. The
 * fixture pins a single font and uses three pure colours, so that ink, cell background and
 * untouched surface can be told apart. Expected positions are computed from the realised font's
 * own advances and metrics rather than fixed numbers. Most painting tests count the pixels that
 * break a rule and expect none, then count some that must be there, since a blank surface could
 * otherwise pass.
 */
#include "TestFonts.h"
#include "gdi/Gdi.h"
#include "gdi/RealisedFont.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace gdi {
namespace {

using test::DejaVuSans;

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// Whether `pixel` is `under` with `ink` blended over it at some coverage.
bool OnBlendLine(COLORREF pixel, COLORREF under, COLORREF ink) {
    // Adding 127 before dividing by 255 rounds to the nearest value: 255 under 0 at coverage 128
    // gives 32512 / 255 = 127.
    const auto channel = [](int d, int c, int a) { return (d * (255 - a) + c * a + 127) / 255; };
    // One coverage has to explain all three channels at once. Coverage 0 is the bare background
    // and 255 the full ink, so unpainted pixels pass too.
    for (int a = 0; a <= 255; ++a)
        if (GetRValue(pixel) == channel(GetRValue(under), GetRValue(ink), a) &&
            GetGValue(pixel) == channel(GetGValue(under), GetGValue(ink), a) &&
            GetBValue(pixel) == channel(GetBValue(under), GetBValue(ink), a))
            return true;
    return false;
}

int Count(const Surface& surface, const std::function<bool(int, int)>& pick) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            count += pick(x, y) ? 1 : 0;
    return count;
}

// Walks the size of the first surface, so both must have the same dimensions.
bool SamePixels(const Surface& a, const Surface& b) {
    return Count(a, [&](int x, int y) { return a.GetPixel(x, y) != b.GetPixel(x, y); }) == 0;
}

// DejaVu Sans at 17 px em, red on green, on a blue surface.
class TextOutTest : public testing::Test {
protected:
    void SetUp() override {
        if (!test::Installed(DejaVuSans))
            GTEST_SKIP() << DejaVuSans << " is not installed";
        // Pinned before Prepare selects the font, so that the request for DejaVu Sans is met from
        // this file and not from the fonts of the machine.
        fonts_ = test::PinFonts({DejaVuSans});
        Prepare(dc_);
    }

    static LogFont Font() {
        LogFont font;
        // A negative height asks for the em size, as in GDI, and not for the height of the cell,
        // which is larger.
        font.Height = -17;
        font.FaceName = "DejaVu Sans";
        return font;
    }

    static void Prepare(DeviceContext& dc) {
        dc.SelectFont(Font());
        dc.SetTextColor(Red);
        dc.SetBkColor(Green);
    }

    // What DrawTextW paints on a fresh blue surface.
    static Surface Drawn(const std::u16string& text, UINT format, const RECT& rect) {
        Surface surface(120, 40, Blue);
        DeviceContext dc(surface);
        Prepare(dc);
        RECT target = rect;
        // The length -1 has the text end at its terminating zero. The rectangle is a copy because
        // DrawTextW takes a pointer it may write through.
        DrawTextW(&dc, text.c_str(), -1, &target, format);
        return surface;
    }

    // Measures come from the fixture's own context. They hold for Drawn and other local contexts
    // too, as long as those go through the same Prepare.
    const RealisedFont& Realised() const { return dc_.Font(); }
    int Width(std::u16string_view text) const { return Realised().TextWidth(text); }
    int CellHeight() const { return Realised().Metrics().Height; }

    // Members are destroyed in reverse order, so the context goes before the surface it draws on,
    // and the pinned fonts go last.
    std::unique_ptr<ScopedFontSystem> fonts_;
    Surface surface_{120, 40, Blue};
    DeviceContext dc_{surface_};
};

TEST_F(TextOutTest, CalcRectGivesTheAdvanceSumAndTheCellHeight) {
    for (const std::u16string text : {u"Hello", u"A&B", u"&&x&", u"W", u""}) {
        int advances = 0;
        for (const char16_t unit : text)
            advances += Realised().Advance(unit);
        // Starts without size at an offset, to show that left and top stay while right and bottom
        // are set from them. Empty text still gets one cell height and no width.
        RECT rect{7, 9, 7, 9};
        EXPECT_EQ(DrawTextW(&dc_, text.c_str(), -1, &rect, 0xC20), CellHeight());
        EXPECT_EQ(rect, (RECT{7, 9, 7 + advances, 9 + CellHeight()}));
    }
    // Guards the sums above, which would also hold if each character had the same advance.
    EXPECT_GT(Width(u"W"), Width(u"i"));
    // Measuring must not paint, so the surface is still blue throughout.
    EXPECT_EQ(Count(surface_, [&](int x, int y) { return surface_.GetPixel(x, y) != Blue; }), 0);
}

TEST_F(TextOutTest, OpaqueTextFillsExactlyTheCells) {
    const std::u16string text = u"jHxgf";
    RECT damage{};
    dc_.SetDamageSink(&damage);
    ASSERT_TRUE(TextOutW(&dc_, 10, 6, text.c_str(), int(text.size())));
    const RECT cells{10, 6, 10 + Width(text), 6 + CellHeight()};
    EXPECT_EQ(Count(surface_,
                    [&](int x, int y) {
                        // Glyph ink may reach past its cell, as the tail of a "j" can, so pixels
                        // outside the cells are allowed red over blue but no green.
                        const COLORREF under = cells.Contains(x, y) ? Green : Blue;
                        return !OnBlendLine(surface_.GetPixel(x, y), under, Red);
                    }),
              0);
    EXPECT_GT(Count(surface_, [&](int x, int y) { return surface_.GetPixel(x, y) == Red; }), 20);
    EXPECT_GT(Count(surface_, [&](int x, int y) { return surface_.GetPixel(x, y) == Green; }), 20);
    // The union equals the damage only if the damage already covers the cells. It may be larger,
    // because of ink that overhangs them.
    EXPECT_EQ(UnionRect(damage, cells), damage);
}

TEST_F(TextOutTest, TransparentTextLeavesTheBackground) {
    dc_.SetBkMode(TRANSPARENT);
    const std::u16string text = u"Hxg";
    ASSERT_TRUE(TextOutW(&dc_, 10, 6, text.c_str(), int(text.size())));
    // A green pixel lies on no blend of blue and red, so this also proves that no background was
    // filled.
    EXPECT_EQ(Count(surface_,
                    [&](int x, int y) { return !OnBlendLine(surface_.GetPixel(x, y), Blue, Red); }),
              0);
    EXPECT_GT(Count(surface_, [&](int x, int y) { return surface_.GetPixel(x, y) == Red; }), 20);
}

TEST_F(TextOutTest, TextBeyondTheClipOrTheSurfaceWritesNothingThere) {
    const RECT clip{4, 3, 50, 25};
    dc_.SetClip(clip);
    RECT damage{};
    dc_.SetDamageSink(&damage);
    const std::u16string text = u"WgjQ";
    // The four positions push the text over the right, left, top and bottom edge of the clip in
    // turn.
    for (const POINT at : {POINT{40, 10}, POINT{-3, 10}, POINT{10, -8}, POINT{10, 18}})
        TextOutW(&dc_, at.x, at.y, text.c_str(), int(text.size()));
    EXPECT_EQ(Count(surface_,
                    [&](int x, int y) {
                        return !clip.Contains(x, y) && surface_.GetPixel(x, y) != Blue;
                    }),
              0);
    EXPECT_GT(Count(surface_, [&](int x, int y) { return surface_.GetPixel(x, y) == Red; }), 20);
    EXPECT_EQ(IntersectRect(damage, clip), damage);

    // Past the surface's own edges there is nothing to clip against but the surface.
    dc_.SetClip(surface_.Bounds());
    // These run off the right and bottom, the left and top, and the top right corner of the 120 x
    // 40 surface. The damage still holds the earlier draws, which lay within the bounds as well.
    for (const POINT at : {POINT{112, 30}, POINT{-5, -9}, POINT{118, -3}})
        TextOutW(&dc_, at.x, at.y, text.c_str(), int(text.size()));
    EXPECT_EQ(IntersectRect(damage, surface_.Bounds()), damage);
}

TEST_F(TextOutTest, OriginMovesTheCell) {
    dc_.SetOrigin({5, 4});
    ASSERT_TRUE(TextOutW(&dc_, 2, 1, u"M", 1));
    const RECT cell{7, 5, 7 + Width(u"M"), 5 + CellHeight()};
    EXPECT_EQ(Count(surface_,
                    [&](int x, int y) {
                        // Counts both kinds of error: a pixel inside the cell left blue, and one
                        // outside it painted. The cell starts at 5 + 2 and 4 + 1.
                        return cell.Contains(x, y) == (surface_.GetPixel(x, y) == Blue);
                    }),
              0);
}

TEST_F(TextOutTest, CentredCaptionSitsInTheMiddleOfItsRectangle) {
    const RECT rect{10, 5, 110, 35};
    const Surface surface = Drawn(u"OK", DT_CENTER | DT_VCENTER | DT_SINGLELINE, rect);
    // Integer division leaves an odd spare pixel on the right: a caption 25 pixels wide would
    // start at 10 + 75 / 2 = 47.
    const int left = 10 + (100 - Width(u"OK")) / 2;
    const int top = 5 + (30 - CellHeight()) / 2;
    const RECT cells{left, top, left + Width(u"OK"), top + CellHeight()};
    EXPECT_EQ(Count(surface,
                    [&](int x, int y) {
                        const COLORREF under = cells.Contains(x, y) ? Green : Blue;
                        return !OnBlendLine(surface.GetPixel(x, y), under, Red);
                    }),
              0);
    EXPECT_GT(Count(surface, [&](int x, int y) { return surface.GetPixel(x, y) == Green; }), 0);
}

TEST_F(TextOutTest, DrawingIsClippedToTheRectangle) {
    const RECT rect{30, 5, 45, 35};
    const Surface clipped = Drawn(u"Wide text", DT_CENTER | DT_VCENTER | DT_SINGLELINE, rect);
    EXPECT_EQ(
        Count(clipped,
              [&](int x, int y) { return !rect.Contains(x, y) && clipped.GetPixel(x, y) != Blue; }),
        0);
    // The same text without clipping must spill over the rectangle. Otherwise the check above
    // would prove nothing, the text having fitted anyway.
    const Surface free =
        Drawn(u"Wide text", DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP, rect);
    EXPECT_GT(
        Count(free,
              [&](int x, int y) { return !rect.Contains(x, y) && free.GetPixel(x, y) != Blue; }),
        0);
}

struct PrefixCase {
    const char* Name;
    std::u16string Text;
    UINT Format;
    std::u16string Shown; // what is drawn, as plain text
    // Counts in the shown text, where the marks are gone: in "Save &As" the mark is at 5, and so
    // is the "A" once it is removed.
    int Underlined;       // index in Shown, or -1
};

// Takes the parameter interface alone, because TestWithParam would bring in a second testing::Test
// base beside the fixture's.
class PrefixTest : public TextOutTest, public testing::WithParamInterface<PrefixCase> {};

// The caption draws as its plain text plus, for "&x", one underline across x's cell.
TEST_P(PrefixTest, DrawsTheShownTextAndItsUnderline) {
    const PrefixCase c = GetParam();
    const RECT rect{0, 0, 120, 40};
    const UINT format = c.Format | DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    // Drawn without prefix handling, since Shown is already plain: the "&" left in "A&B" would
    // otherwise be read as a mark again.
    Surface expected = Drawn(c.Shown, format | DT_NOPREFIX, rect);
    if (c.Underlined >= 0) {
        const FontMetrics& metrics = Realised().Metrics();
        // The underline has to end within the descent, and so inside the cell.
        ASSERT_LE(metrics.UnderlinePosition + metrics.UnderlineThickness, metrics.Descent);
        // The start of the centred text plus the width of what precedes the letter, which is "Save
        // " for "Save &As".
        const int left = (120 - Width(c.Shown)) / 2 + Width(c.Shown.substr(0, c.Underlined));
        // The baseline lies one ascent below the top of the cell, and the underline position
        // counts downwards from it.
        const int top = (40 - CellHeight()) / 2 + metrics.Ascent + metrics.UnderlinePosition;
        DeviceContext underline(expected);
        underline.FillRect({left, top, left + Realised().Advance(c.Shown[c.Underlined]),
                            top + metrics.UnderlineThickness},
                           {BS_SOLID, Red});
    }
    EXPECT_TRUE(SamePixels(Drawn(c.Text, format, rect), expected));

    RECT measured{0, 0, 0, 0};
    DrawTextW(&dc_, c.Text.c_str(), -1, &measured, format | DT_CALCRECT);
    // Measuring has to drop the marks as drawing does, or a caption would be given room for an "&"
    // that is not shown.
    EXPECT_EQ(measured.right, Width(c.Shown));
}

INSTANTIATE_TEST_SUITE_P(
    Captions, PrefixTest,
    testing::Values(PrefixCase{"FirstLetter", u"&Open", 0, u"Open", 0},
                    PrefixCase{"Inside", u"Save &As", 0, u"Save As", 5},
                    PrefixCase{"DoubledIsOneAmpersand", u"A&&B", 0, u"A&B", -1},
                    PrefixCase{"Hidden", u"&Open", DT_HIDEPREFIX, u"Open", -1},
                    PrefixCase{"TrailingMarkIsDropped", u"Tail&", 0, u"Tail", -1},
                    PrefixCase{"NoPrefixDrawsTheMark", u"&Open", DT_NOPREFIX, u"&Open", -1}),
    [](const testing::TestParamInfo<PrefixCase>& param) { return param.param.Name; });

TEST_F(TextOutTest, LineBreaksStartNewLinesUnlessSingleLine) {
    const std::u16string text = u"ab\ncdef\r\ng";
    RECT rect{0, 0, 0, 0};
    // Both "\n" and "\r\n" count as a single break, giving "ab", "cdef" and "g". The width is that
    // of the longest line.
    EXPECT_EQ(DrawTextW(&dc_, text.c_str(), -1, &rect, DT_CALCRECT | DT_NOPREFIX),
              3 * CellHeight());
    EXPECT_EQ(rect, (RECT{0, 0, Width(u"cdef"), 3 * CellHeight()}));
    rect = {};
    EXPECT_EQ(DrawTextW(&dc_, text.c_str(), -1, &rect, 0xC20), CellHeight());
    // On a single line the break characters are ordinary units, and their advances count towards
    // the width.
    EXPECT_EQ(rect.right, Width(text));
}

// Where each unit of wrapped, centred text lies: the cells DrawTextW draws, line by line, and
// the units it does not draw (the space at the wrap, the line break, a prefix mark) without
// width where the unit before them ends.
TEST_F(TextOutTest, TextBoxesAreTheCellsDrawTextDrawsEachUnitIn) {
    const std::u16string text = u"one two\nt&ree";
    // Wide enough for any one word but not for "one two", so the first line wraps at its space.
    const RECT rect{10, 5, 10 + Width(u"tree "), 100};
    const std::vector<RECT> boxes = DrawTextBoxes(&dc_, text, rect, DT_WORDBREAK | DT_CENTER);
    ASSERT_EQ(boxes.size(), text.size());
    const int h = CellHeight();
    // Here `at` counts in the line as shown. In the third line the mark takes no place, so unit 10
    // of the text is index 1 of "tree".
    const auto cell = [&](std::u16string_view line, std::size_t at, int row) {
        // The line is centred by its visible width: the space at the wrap is left out, or "one"
        // would sit too far left.
        const int left = 10 + (rect.Width() - Width(line)) / 2 + Width(line.substr(0, at));
        return RECT{left, 5 + row * h, left + Realised().Advance(line[at]), 5 + (row + 1) * h};
    };
    EXPECT_EQ(boxes[0], cell(u"one", 0, 0));
    EXPECT_EQ(boxes[2], cell(u"one", 2, 0));
    EXPECT_EQ(boxes[3], (RECT{boxes[2].right, 5, boxes[2].right, 5 + h}))
        << "the space at the wrap";
    EXPECT_EQ(boxes[4], cell(u"two", 0, 1));
    EXPECT_EQ(boxes[7], (RECT{boxes[6].right, 5 + h, boxes[6].right, 5 + 2 * h})) << "the break";
    EXPECT_EQ(boxes[8], cell(u"tree", 0, 2));
    EXPECT_EQ(boxes[9].Width(), 0) << "the prefix mark";
    EXPECT_EQ(boxes[10], cell(u"tree", 1, 2));
    EXPECT_EQ(boxes[12], cell(u"tree", 3, 2));
}

// Word breaks, each case measured at a width given by the pinned font's own advances.
TEST_F(TextOutTest, WordBreakWrapsAtSpacesOrWithinAWordTooWideForTheLine) {
    const struct {
        std::u16string Text;
        std::u16string WidthOf; // the rectangle is as wide as this text
        std::vector<std::u16string> Lines;
    } cases[] = {
        {u"one two three", u"one two three", {u"one two three"}},
        {u"one two three", u"one two", {u"one two", u"three"}},
        {u"one   two", u"one ", {u"one", u"two"}},
        {u"unbreakable", u"unbr", {u"unbr", u"eaka", u"ble"}},
        {u"a\nb c", u"b", {u"a", u"b", u"c"}},
        {u"wide", u"", {u"w", u"i", u"d", u"e"}},
    };
    // Spaces at a wrap add no width, and a word too wide is cut where the line is full:
    // "unbreakable" at four letters' width gives "unbr", "eaka", "ble". At width zero each line
    // still takes one character, so wrapping always moves on.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Text.begin(), c.Text.end()));
        int widest = 0;
        for (const std::u16string& line : c.Lines)
            widest = std::max(widest, Width(line));
        RECT rect{0, 0, Width(c.WidthOf), 0};
        const int height =
            DrawTextW(&dc_, c.Text.c_str(), -1, &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
        EXPECT_EQ(height, int(c.Lines.size()) * CellHeight());
        // The right edge becomes that of the widest line, which can be less than the width given,
        // or more when even one character does not fit.
        EXPECT_EQ(rect, (RECT{0, 0, widest, height}));
    }
}

TEST_F(TextOutTest, UnderlineAndStrikeOutFontsRuleAcrossTheText) {
    for (const bool strikeOut : {false, true}) {
        Surface surface(120, 40, Blue);
        DeviceContext dc(surface);
        Prepare(dc);
        LogFont font = Font();
        font.Underline = !strikeOut;
        font.StrikeOut = strikeOut;
        dc.SelectFont(font);
        ASSERT_TRUE(TextOutW(&dc, 3, 2, u"a b", 3));
        const FontMetrics& metrics = dc.Font().Metrics();
        // The two positions count in opposite directions from the baseline: strike-out upwards,
        // hence the minus, and underline downwards.
        const int row = 2 + metrics.Ascent +
                        (strikeOut ? -metrics.StrikeoutPosition : metrics.UnderlinePosition);
        const int width = dc.Font().TextWidth(u"a b");
        // The text holds a space so that the rule is also checked where no glyph has ink. It must
        // end exactly with the last advance.
        for (int x = 3; x < 3 + width; ++x)
            EXPECT_EQ(surface.GetPixel(x, row), Red) << "strike-out " << strikeOut << " at " << x;
        EXPECT_EQ(surface.GetPixel(3 + width, row), Blue);
    }
}

TEST_F(TextOutTest, BadArgumentsFail) {
    RECT rect{};
    EXPECT_EQ(DrawTextW(nullptr, u"a", 1, &rect, 0), 0);
    EXPECT_EQ(DrawTextW(&dc_, u"a", 1, nullptr, 0), 0);
    // A length of -1 asks for the terminating zero to be found, but -2 is an error. TextOutW takes
    // no such shorthand and refuses -1.
    EXPECT_EQ(DrawTextW(&dc_, u"a", -2, &rect, 0), 0);
    EXPECT_EQ(DrawTextW(&dc_, nullptr, 3, &rect, 0), 0);
    EXPECT_FALSE(TextOutW(&dc_, 0, 0, u"a", -1));
    EXPECT_FALSE(TextOutW(&dc_, 0, 0, nullptr, 2));
    // With a count of zero the null text is not an error, and the call succeeds.
    EXPECT_TRUE(TextOutW(&dc_, 0, 0, nullptr, 0));
}

} // namespace
} // namespace gdi
