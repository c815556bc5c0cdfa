// Exceptions out of the program's own handlers (a click and a timer tick whose drawing fails)
// and out of reading the window system's reports.
#include "support/FaultyWindowSystem.h"
#include "support/ProgramFixture.h"

#include <vector>

namespace {

constexpr const char* DrawingError = "the display has no drawing surface left";

// The program on a display whose drawing can be made to fail.
class CommandFaultTest : public ProgramFixture {
protected:
    // Puts the faulty window system between the program and `screen_`, so tests arm failures on
    // one and send input through the other.
    wsi::WindowSystem& Backend() override { return faulty_; }

    // A resize gives the window new pixels, so the next drawing must ask the display again.
    void RenewPixels(int width, int height) {
        screen_.Resize(width, height);
        Settle();
    }

    FaultyWindowSystem faulty_{screen_};
};

} // namespace

TEST_F(CommandFaultTest, AFailingFirstClickShowsOneErrorAndTheNextClickWorks) {
    // New pixels come before arming, so the failure is left for the click's own drawing and not
    // used up by the resize.
    RenewPixels(600, 160);
    faulty_.FailNextDrawing();
    ClickButton();
    // An ASSERT, since the next lines index the first box.
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].Text, DrawingError);
    EXPECT_EQ(boxes_.Boxes()[0].Title, "glyphstrip");
    EXPECT_FALSE(Form1->Timer1->Enabled()) << "the command stopped before starting the timer";

    ClickButton();
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(Panel().Glyphs.size(), 17u);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    Wait(200);
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
}

TEST_F(CommandFaultTest, AReportThatCannotBeReadIsShownAndTheProgramGoesOn) {
    ClickButton();
    faulty_.FailNextRead();
    // Taken before the wait in which the read fails, so the last comparison shows that the colours
    // have moved on since then.
    const std::vector<vcl::TColor> before = Colours();
    Wait(200);
    const std::vector<MessageBoxRecord> expected{
        {"glyphstrip", "no memory for the window's new surface", vcl::mtError}};
    EXPECT_EQ(boxes_.Boxes(), expected);
    Wait(200);
    EXPECT_NE(Colours(), before) << "the timer goes on ticking";
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
}

// Unlike a failing first click, the timer is already enabled here, and the error must not stop it.
TEST_F(CommandFaultTest, AFailingClickWhileTickingLeavesTheTimerRunning) {
    ClickButton();
    Wait(200);
    RenewPixels(600, 160);
    faulty_.FailNextDrawing();
    ClickButton();
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].Text, DrawingError);
    EXPECT_TRUE(Form1->Timer1->Enabled());

    const std::vector<vcl::TColor> before = Colours();
    Wait(200);
    EXPECT_NE(Colours(), before) << "the next tick ran the command again";
    EXPECT_EQ(Panel().Glyphs.size(), 17u);
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
}

TEST_F(CommandFaultTest, EveryFailingTickShowsItsErrorAndTheTimerKeepsItsRhythm) {
    ClickButton();
    for (int tick = 1; tick <= 3; ++tick) {
        // Widths of 601, 602 and 603 make each pass a real change of size, so every tick meets new
        // pixels.
        RenewPixels(600 + tick, 160);
        faulty_.FailDrawingUntilNextWindow();
        Wait(200);
        EXPECT_EQ(boxes_.Boxes().size(), std::size_t(tick));
        EXPECT_TRUE(Form1->Timer1->Enabled());
    }
    const std::vector<vcl::TColor> before = Colours();
    // A tick is due every 200 ms: at 199 the colours must still be the old ones, and the one
    // remaining millisecond must change them. A timer restarted by an error box would miss this
    // point.
    Wait(199);
    EXPECT_EQ(Colours(), before) << "the failures did not move the timer's grid";
    Wait(1);
    EXPECT_NE(Colours(), before);
    EXPECT_EQ(boxes_.Boxes().size(), 3u);
}

TEST_F(CommandFaultTest, AFailingRepaintShowsAnErrorAndALaterOneRepaints) {
    ClickButton();
    RenewPixels(600, 160);
    faulty_.FailDrawingUntilNextWindow();
    screen_.Push({.Type = wsi::Event::Kind::Exposed, .Width = 600, .Height = 160});
    Settle();
    // The number of failed repaints is left open; the count is kept so that the later repaint can
    // be shown to add none.
    EXPECT_GE(boxes_.Boxes().size(), 1u);
    const std::size_t errors = boxes_.Boxes().size();

    RenewPixels(620, 170);
    EXPECT_EQ(boxes_.Boxes().size(), errors);
    // Column 619 is the last of the new width and lies beyond the old 600, so its colour shows
    // that the added area was painted too.
    EXPECT_EQ(Seen(619, 100), vcl::ColorToRGB(vcl::clBtnFace));
}
