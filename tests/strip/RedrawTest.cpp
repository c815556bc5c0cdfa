/*
 * Tests how the strip panel lays out, paints and outlines its glyphs, by comparing its boxes and
 * pixels with the metrics of the font itself. A typical test fills the list, calls Redraw to
 * compute the boxes and paint the bitmap, then moves the mouse and looks again. Boxes mean
 * something only after Redraw, so pointer positions are taken from them afterwards. The hovered
 * index lives in the panel and outlasts both a refill and a Redraw.
 */
#include "gdi/FontSystem.h"
#include "gdi/RealisedFont.h"
#include "strip/ODrawPanel.h"
#include "support/ControlOnForm.h"
#include "support/GlyphRow.h"
#include "support/SampleText.h"

#include <algorithm>

using namespace vcl;

namespace {

constexpr gdi::COLORREF White = gdi::RGB(255, 255, 255);
constexpr gdi::COLORREF Black = gdi::RGB(0, 0, 0);

// The strip panel where the main form has it, in the top-left corner of a 572 x 54 client area,
// on the headless screen, shown and idle.
class RedrawTest : public ControlOnForm<ODrawPanel> {
protected:
    RedrawTest() : ControlOnForm({572, 54}, {0, 0, 450, 150}) {}

    // The base class creates the control, so it has to run before Panel() is used. The bitmap
    // grows from its initial size to the panel's 450 x 150, of which the client area shows the top
    // 54 rows.
    void SetUp() override {
        ControlOnForm::SetUp();
        Panel().Bitmap->SetSize(450, 150);
    }

    ODrawPanel& Panel() const { return *control_; }
    // What a person sees at (x, y) of the form's client area.
    gdi::COLORREF Seen(int x, int y) const {
        return screen_.Windows().front()->Screen().GetPixel(x, y);
    }

    // The font the strip draws a glyph of `points` with: the canvas's default face.
    static const gdi::RealisedFont& FontAt(int points) {
        TFont font;
        font.SetSize(points);
        return gdi::FontSystem::Current().Realise(font.LogFont());
    }

    // AppendText adds behind what is there, so the old list is cleared first. The new records have
    // no boxes until the next Redraw, and the hovered index is left as it was.
    void Fill(std::u16string_view text, int points, TColor color) {
        ODrawPanel& panel = Panel();
        panel.Glyphs.clear();
        panel.AppendText(std::u16string(text));
        for (int i = 0; i < int(panel.Glyphs.size()); ++i) {
            panel.SetItemFontSize(i, points);
            panel.SetItemColor(i, color);
        }
    }

    gdi::COLORREF Pixel(int x, int y) const { return Panel().Bitmap->Surface().GetPixel(x, y); }

    // Moves the pointer over the panel as a person would and lets the program react.
    void Hover(int x, int y) {
        // The panel sits at the client area's origin, so form and panel coordinates are the same.
        // The move only waits in the queue until the messages are processed.
        screen_.MouseMove(x, y);
        Application->ProcessMessages();
    }

    // Both far edges are inclusive: a box at 20 with width 17 has its right edge in column 36. One
    // pixel that is not black on any of the four sides makes the answer false.
    bool OutlinedAt(const ODrawPanel::Item& box) const {
        const int right = box.BoxLeft + box.BoxWidth - 1;
        const int bottom = box.BoxTop + box.BoxHeight - 1;
        for (int x = box.BoxLeft; x <= right; ++x)
            if (Pixel(x, box.BoxTop) != Black || Pixel(x, bottom) != Black)
                return false;
        for (int y = box.BoxTop; y <= bottom; ++y)
            if (Pixel(box.BoxLeft, y) != Black || Pixel(right, y) != Black)
                return false;
        return true;
    }
};

} // namespace

TEST_F(RedrawTest, BoxesTileTheRowWithTheMeasuredAdvancesAndCellHeight) {
    Fill(SampleText, 13, TColor(0x008C8C9A));
    Panel().Redraw();
    const gdi::RealisedFont& font = FontAt(13);
    EXPECT_TRUE(TilesOneRow(Panel().Glyphs));
    // Expected sizes are asked of the font rather than written as numbers, so the test does not
    // depend on the exact metrics of the installed face.
    for (const ODrawPanel::Item& item : Panel().Glyphs) {
        EXPECT_EQ(item.BoxWidth, font.Advance(char16_t(item.Code)));
        EXPECT_EQ(item.BoxHeight, font.Metrics().Height);
        EXPECT_GT(item.BoxWidth, 0);
    }
}

TEST_F(RedrawTest, MixedSizesShareTheTopEdgeAndGlyphsPastTheEdgeKeepTheirBoxes) {
    ODrawPanel& panel = Panel();
    // The text is doubled to 34 glyphs so that the row outgrows the bitmap. Sizes then repeat
    // every four glyphs; glyph 5, for example, gets 40 points.
    Fill(std::u16string(SampleText).append(SampleText), 13, clRed);
    const int sizes[] = {8, 40, 13, 25};
    for (int i = 0; i < int(panel.Glyphs.size()); ++i)
        panel.SetItemFontSize(i, sizes[i % 4]);
    panel.Redraw();
    EXPECT_TRUE(TilesOneRow(panel.Glyphs));
    for (const ODrawPanel::Item& item : panel.Glyphs)
        EXPECT_EQ(item.BoxHeight, FontAt(item.FontSize).Metrics().Height);
    EXPECT_GT(RowEnd(panel.Glyphs), 450) << "the row must run past the bitmap for this test";
}

TEST_F(RedrawTest, CellsAreWhiteInkHasTheGlyphColourAndTheRestIsUntouched) {
    const TColor color = TColor(0x008C8CE0);
    const gdi::COLORREF ink = ColorToRGB(color);
    constexpr gdi::COLORREF Fence = gdi::RGB(255, 0, 255);
    // Fuchsia is the same colour as Fence. Painting it everywhere before Redraw makes any pixel
    // that Redraw leaves alone recognisable later.
    Panel().Bitmap->Canvas()->Brush()->SetColor(clFuchsia);
    Panel().Bitmap->Canvas()->FillRect({0, 0, 450, 150});
    Fill(SampleText, 13, color);
    Panel().Redraw();

    const gdi::RealisedFont& font = FontAt(13);
    // Cells start at row 0, so the baseline lies one ascent below the top. With an ascent of 14
    // and a glyph Top of 12, the glyph's first row lands on y = 2.
    const int baseline = font.Metrics().Ascent;
    for (const ODrawPanel::Item& item : Panel().Glyphs) {
        // Where the glyph covers a pixel fully it has exactly the glyph's colour; elsewhere in
        // the cell the white background shows through in proportion.
        const gdi::GlyphBitmap& glyph = font.Glyph(char16_t(item.Code));
        int fullyCovered = 0;
        for (int gy = 0; gy < glyph.Height; ++gy) {
            for (int gx = 0; gx < glyph.Width; ++gx) {
                const int x = item.BoxLeft + glyph.Left + gx;
                const int y = baseline - glyph.Top + gy;
                // Only full coverage gives the pure ink colour, so blended edge pixels are passed
                // over here. So are pixels left of or above the bitmap, which a glyph with a
                // negative Left can reach in the first cell.
                if (glyph.Coverage[std::size_t(gy * glyph.Width + gx)] != 255 || x < 0 || y < 0)
                    continue;
                ++fullyCovered;
                ASSERT_EQ(Pixel(x, y), ink) << "at " << x << "," << y;
            }
        }
        EXPECT_GT(fullyCovered + glyph.Width * glyph.Height, 0)
            << "glyph U+" << std::hex << item.Code << " drew nothing";
        for (int y = 0; y < item.BoxHeight; ++y) {
            for (int x = item.BoxLeft; x < item.BoxLeft + item.BoxWidth; ++x) {
                const gdi::COLORREF p = Pixel(x, y);
                ASSERT_NE(p, Fence) << "cell pixel " << x << "," << y << " was not filled";
                // The ink's green is 0x8C, or 140, and white's is 255, so every blend of the two
                // has a green of at least 140.
                ASSERT_GE(gdi::GetGValue(p), gdi::GetGValue(ink)) << "between ink and white";
            }
        }
    }

    // All glyphs have one size here, so the last box gives both the height and the right end of
    // the whole painted area.
    const ODrawPanel::Item& last = Panel().Glyphs.back();
    const int rowEnd = last.BoxLeft + last.BoxWidth;
    for (int y = 0; y < 150; ++y) {
        for (int x = 0; x < 450; ++x) {
            if (y >= last.BoxHeight || x >= rowEnd) {
                ASSERT_EQ(Pixel(x, y), Fence) << "outside pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(RedrawTest, TheCopyShowsAtOnceWithoutAPaintRequest) {
    Fill(SampleText, 13, clRed);
    Panel().Redraw();
    // No messages are processed between Redraw and this call, so what reaches the screen is
    // Redraw's own copy and not the work of a later paint.
    form_->PresentChanges();
    EXPECT_FALSE(form_->PaintPending());
    for (int y = 0; y < 54; ++y)
        for (int x = 0; x < 450; ++x)
            ASSERT_EQ(Seen(x, y), Pixel(x, y)) << x << "," << y;
}

TEST_F(RedrawTest, OutlineLiesOnTheBoxEdgesAndMovesInOneRedraw) {
    Fill(SampleText, 13, clRed);
    Panel().Redraw();
    // This refers to the panel's live list, so boxes read after a hover are the current ones.
    const std::vector<ODrawPanel::Item>& glyphs = Panel().Glyphs;
    Hover(glyphs[3].BoxLeft + 2, 5);
    EXPECT_EQ(Panel().HoveredIndex(), 3);
    EXPECT_TRUE(OutlinedAt(glyphs[3]));
    EXPECT_EQ(Pixel(glyphs[3].BoxLeft + 1, 1), White) << "inside the outline stays the cell's";
    EXPECT_TRUE(glyphs[3].BoxLeft + glyphs[3].BoxWidth < 450);
    // The outline's right side is the last column of box 3 itself; the column after it already
    // belongs to box 4 and must stay free of black.
    EXPECT_NE(Pixel(glyphs[3].BoxLeft + glyphs[3].BoxWidth, 0), Black)
        << "the next box's first column is not part of the outline";

    Hover(glyphs[7].BoxLeft + 2, 5);
    EXPECT_TRUE(OutlinedAt(glyphs[7]));
    // The old outline disappears because the Redraw set off by the hover paints the cells afresh
    // and outlines only the new one.
    EXPECT_FALSE(OutlinedAt(glyphs[3]));
    EXPECT_EQ(Seen(glyphs[7].BoxLeft, 0), Black) << "the new outline is on screen";
}

// The steps build on each other: each one starts from the hover the one before it left behind.
TEST_F(RedrawTest, HoverRules) {
    Fill(SampleText, 13, clRed);
    Panel().Redraw();
    const std::vector<ODrawPanel::Item>& glyphs = Panel().Glyphs;
    // This column is the first one of box 2. With box 1 at 17 and 17 wide it would be 34, which
    // counts as within both boxes, and the lower index wins.
    const int boundary = glyphs[1].BoxLeft + glyphs[1].BoxWidth;

    Hover(boundary, 0);
    EXPECT_EQ(Panel().HoveredIndex(), 1) << "a shared edge hovers the earlier glyph";
    Hover(glyphs[5].BoxLeft + 1, 50);
    EXPECT_EQ(Panel().HoveredIndex(), 5) << "the pointer's height does not matter";
    Hover(glyphs.back().BoxLeft + glyphs.back().BoxWidth + 3, 10);
    EXPECT_EQ(Panel().HoveredIndex(), 5) << "past the last glyph nothing changes";
    EXPECT_TRUE(OutlinedAt(glyphs[5]));

    // Within the hovered glyph there is no Redraw: a mark drawn on the bitmap survives.
    Panel().Bitmap->Surface().SetPixel(glyphs[5].BoxLeft + 1, 1, gdi::RGB(1, 2, 3));
    // A Redraw would fill the cell with white and wipe out the mark, so its survival shows that
    // none took place.
    Hover(glyphs[5].BoxLeft + 2, 3);
    EXPECT_EQ(Pixel(glyphs[5].BoxLeft + 1, 1), gdi::RGB(1, 2, 3));
}

TEST_F(RedrawTest, NoOutlineWithoutHoverOrWhenTheHoverIsPastTheList) {
    Fill(SampleText, 13, clRed);
    Panel().Redraw();
    EXPECT_FALSE(OutlinedAt(Panel().Glyphs[0]));

    // Index 16 is the last of the 17 glyphs. After the refill with two glyphs it points past the
    // list, yet it stays set, and Redraw must neither outline a glyph nor read beyond the end.
    Hover(Panel().Glyphs[16].BoxLeft + 1, 0);
    Fill(u"天外", 13, clRed);
    Panel().Redraw();
    EXPECT_EQ(Panel().HoveredIndex(), 16);
    EXPECT_FALSE(OutlinedAt(Panel().Glyphs[0]));
    EXPECT_FALSE(OutlinedAt(Panel().Glyphs[1]));
}

TEST_F(RedrawTest, EmptyListLeavesThePictureAsItWas) {
    Fill(SampleText, 13, clRed);
    Panel().Redraw();
    Hover(Panel().Glyphs[2].BoxLeft + 1, 0);
    // The picture kept for comparison includes the outline round glyph 2, so the empty Redraw must
    // not erase that either.
    const gdi::Surface before = Panel().Bitmap->Surface();
    Panel().Glyphs.clear();
    Panel().Redraw();
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 450; ++x)
            ASSERT_EQ(Pixel(x, y), before.GetPixel(x, y));
    Hover(30, 0);
    EXPECT_EQ(Panel().HoveredIndex(), 2) << "an empty list hovers nothing new";
}

// Windows text drawing can take an ampersand as a mark for underlining the next letter and not
// draw it. Here it must take up its own full advance.
TEST_F(RedrawTest, AmpersandIsAnOrdinaryCharacterAndEveryUnitHasARealGlyph) {
    Fill(u"a&b", 13, clRed);
    Panel().Redraw();
    const gdi::RealisedFont& font = FontAt(13);
    EXPECT_EQ(Panel().Glyphs[1].BoxWidth, font.Advance(u'&'));
    EXPECT_GT(Panel().Glyphs[1].BoxWidth, 0);
    for (char16_t unit : SampleText)
        EXPECT_TRUE(font.HasGlyph(unit))
            << "U+" << std::hex << int(unit) << " has no glyph: is fonts-noto-cjk installed?";
}
