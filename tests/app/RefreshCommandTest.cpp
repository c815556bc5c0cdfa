/*
 * Checks the command that fills and recolours the glyph strip, run by a click on Button1 or by a
 * tick of Timer1. The first click builds the row and starts the timer; from then on the command
 * runs every 200 milliseconds, and further clicks add runs without moving that schedule. Tests
 * move the display's clock with Wait and compare the glyph colours before and after, since a run
 * shows itself by changing them. The last test makes drawing fail during a tick and checks that
 * the timer survives it.
 */
#include "support/FaultyWindowSystem.h"
#include "support/GlyphRow.h"
#include "support/ProgramFixture.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace vcl;

namespace {

constexpr gdi::COLORREF White = gdi::RGB(255, 255, 255);

class RefreshCommandTest : public ProgramFixture {
protected:
    // The left edges stand for the layout: if they match before and after a run, it recoloured the
    // glyphs without moving them.
    std::vector<int> Lefts() const {
        std::vector<int> lefts;
        for (const ODrawPanel::Item& item : Panel().Glyphs)
            lefts.push_back(item.BoxLeft);
        return lefts;
    }
};

} // namespace

TEST_F(RefreshCommandTest, BeforeTheFirstClickNothingRuns) {
    // Twenty-five timer periods, so a timer running from the start would have filled the strip by
    // now.
    Wait(5000);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_TRUE(Panel().Glyphs.empty());
    screen_.MouseMove(20, 5);
    Settle();
    EXPECT_EQ(Panel().HoveredIndex(), -1);
    // The bitmap is still 10 wide, so column 5 shows its white and column 15 the form behind it.
    EXPECT_EQ(Panel().Bitmap->Width(), 10);
    EXPECT_EQ(Seen(5, 5), White);
    EXPECT_EQ(Seen(15, 5), ColorToRGB(clBtnFace));
}

TEST_F(RefreshCommandTest, FirstClickFillsTheStripAndStartsTheTimer) {
    ClickButton();
    ODrawPanel& panel = Panel();
    ASSERT_EQ(panel.Glyphs.size(), 17u);
    EXPECT_TRUE(TilesOneRow(panel.Glyphs));
    for (const ODrawPanel::Item& item : panel.Glyphs) {
        EXPECT_EQ(item.FontSize, 13);
        const auto bits = std::uint32_t(item.Color);
        // A COLORREF keeps red in its lowest byte, then green, then blue. The mask drops red and
        // leaves 0x8C, that is 140, in the other two; red is checked apart, from 125 to 224
        // inclusive.
        EXPECT_EQ(bits & 0xFFFF00u, 0x8C8C00u) << "green and blue are 140";
        EXPECT_GE(bits & 0xFFu, 125u);
        EXPECT_LE(bits & 0xFFu, 224u);
    }
    EXPECT_EQ(panel.Bitmap->Width(), 450);
    EXPECT_EQ(panel.Bitmap->Height(), 150);
    // The glyphs fill only the top of the bitmap; from the row below their boxes down it must be
    // plain white.
    const int rowHeight = panel.Glyphs[0].BoxHeight;
    for (int y = rowHeight; y < 150; ++y)
        for (int xx = 0; xx < 450; ++xx)
            ASSERT_EQ(panel.Bitmap->Surface().GetPixel(xx, y), White) << xx << "," << y;
    EXPECT_EQ(Seen(449, 53), White) << "the background is on screen at once";
    EXPECT_TRUE(Form1->Timer1->Enabled());
}

TEST_F(RefreshCommandTest, TicksRecolourInPlaceOnTheTimersRhythm) {
    ClickButton();
    const std::vector<int> lefts = Lefts();
    std::vector<TColor> colours = Colours();

    Wait(199);
    EXPECT_EQ(Colours(), colours) << "the first tick comes one period after the click";
    Wait(1);
    EXPECT_NE(Colours(), colours);

    // The clock stands exactly on a tick here, so each wait of 200 ends on the next one.
    for (int tick = 0; tick < 50; ++tick) {
        colours = Colours();
        Wait(200);
        EXPECT_NE(Colours(), colours) << "tick " << tick;
    }
    EXPECT_EQ(Panel().Glyphs.size(), 17u);
    EXPECT_EQ(Lefts(), lefts);
}

TEST_F(RefreshCommandTest, ClickWhileTickingRunsOnceMoreAndKeepsTheSchedule) {
    ClickButton();
    Wait(250); // one tick at 200
    const std::vector<TColor> afterTick = Colours();
    // Made at 250, between the ticks at 200 and 400; it recolours at once.
    ClickButton();
    const std::vector<TColor> afterClick = Colours();
    EXPECT_NE(afterClick, afterTick);
    Wait(149); // 399: the next tick is still due at 400, not 450
    EXPECT_EQ(Colours(), afterClick);
    Wait(1);
    EXPECT_NE(Colours(), afterClick);
}

TEST_F(RefreshCommandTest, LateTicksAreCoalesced) {
    ClickButton();
    std::vector<TColor> colours = Colours();
    Wait(1000); // five periods late: one tick
    EXPECT_NE(Colours(), colours);
    colours = Colours();
    // No time passes before this call, so the colours could change here only if a missed period
    // had been left queued.
    Settle();
    EXPECT_EQ(Colours(), colours);
}

TEST_F(RefreshCommandTest, AnOutlinedGlyphStaysOutlinedAcrossRuns) {
    ClickButton();
    // A copy and not a reference, because the runs below work on the panel's glyph list while
    // these bounds are still needed.
    const ODrawPanel::Item fourth = Panel().Glyphs[3];
    screen_.MouseMove(fourth.BoxLeft + 3, 10);
    Settle();
    for (int run = 0; run < 3; ++run) {
        Wait(200);
        EXPECT_EQ(Panel().HoveredIndex(), 3);
        // The first and last pixel of the glyph's box, opposite corners of its black outline.
        EXPECT_EQ(Seen(fourth.BoxLeft, 0), gdi::RGB(0, 0, 0));
        EXPECT_EQ(Seen(fourth.BoxLeft + fourth.BoxWidth - 1, fourth.BoxHeight - 1),
                  gdi::RGB(0, 0, 0));
    }
    screen_.MouseMove(449, 10);
    Settle();
    EXPECT_EQ(Panel().HoveredIndex(), 3) << "past the last glyph the outline stays";
}

TEST_F(RefreshCommandTest, ATickHasExactlyTheEffectOfAClick) {
    // Seeding here only makes the two runs comparable; the program itself never seeds.
    std::srand(7);
    ClickButton();
    const std::vector<TColor> byClick = Colours();
    // Copied by value: the tick repaints the same bitmap, and a reference would compare the
    // picture with itself.
    const gdi::Surface pictureByClick = Panel().Bitmap->Surface();
    std::srand(7);
    Wait(200);
    EXPECT_EQ(Colours(), byClick);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 450; ++x)
            ASSERT_EQ(Panel().Bitmap->Surface().GetPixel(x, y), pictureByClick.GetPixel(x, y));
}

namespace {

// The program on a display whose drawing can be made to fail.
class CommandFaultTest : public RefreshCommandTest {
protected:
    // Virtual, so it gives the faulty display only once this class is constructed; a call from the
    // base's constructor would not reach it. The faulty display wraps the inherited screen_, which
    // is built before it and destroyed after it, and tests go on steering screen_ directly.
    wsi::WindowSystem& Backend() override { return faulty_; }
    FaultyWindowSystem faulty_{screen_};
};

} // namespace

TEST_F(CommandFaultTest, AnErrorInATickIsShownOnceAndTheTimerGoesOn) {
    ClickButton();
    // A resize gives the window new pixels, so the next Redraw must ask the display again.
    screen_.Resize(600, 160);
    Settle();
    const std::vector<TColor> before = Colours();
    faulty_.FailDrawingUntilNextWindow();
    Wait(200);
    // Has to stop the test on failure, since the next lines index the first box.
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].Text, "the display has no drawing surface left");
    EXPECT_EQ(boxes_.Boxes()[0].Title, "glyphstrip");
    EXPECT_TRUE(Form1->Timer1->Enabled());

    Wait(200);
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(Panel().Glyphs.size(), 17u);
    EXPECT_NE(Colours(), before) << "the next tick ran the command again";
    // Column 599 exists only since the resize from 572 to 600, so its colour shows that the new
    // area was covered too.
    EXPECT_EQ(Seen(599, 100), ColorToRGB(clBtnFace)) << "the enlarged form was painted";
}
