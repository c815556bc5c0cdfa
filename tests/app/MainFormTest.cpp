/*
 * Drives the real main form on a headless display and checks its stored layout, how its two
 * controls overlap, what mouse and keyboard do to Button1, how it shuts down, and which rectangles
 * it paints and presents. Tests queue input on screen_ and call Settle to have the program handle
 * it, then read the outcome from the form, from the window's record or from screen pixels. Many
 * expected numbers come from the same geometry: a client area of 572 by 54, a panel of 450 by 150
 * at the origin and a button spanning columns 448 to 536. A change to the stored layout therefore
 * touches several tests.
 */
#include "support/ProgramFixture.h"
#include "vcl/graphics/StyleServices.h"

#include <optional>

using namespace vcl;

namespace {

class MainFormTest : public ProgramFixture {
protected:
    // Pixels hold plain RGB values while clBtnFace is a symbolic colour, so it has to be resolved
    // before the two can be compared.
    gdi::COLORREF ButtonFace() const { return ColorToRGB(clBtnFace); }
};

} // namespace

TEST_F(MainFormTest, StoredLayoutBuildsTheFormButtonAndTimer) {
    EXPECT_EQ(Form1->Name(), "Form1");
    EXPECT_EQ(Form1->ClientWidth(), 572);
    EXPECT_EQ(Form1->ClientHeight(), 54);
    EXPECT_EQ(Form1->Color(), clBtnFace);
    EXPECT_EQ(Form1->Font()->Name(), "Tahoma");
    EXPECT_EQ(Form1->Font()->Height(), -11);
    EXPECT_EQ(Form1->Position(), poDefaultPosOnly);

    ASSERT_NE(Form1->Button1, nullptr);
    // Right and bottom are exclusive: the button is 89 by 33 pixels, and its last pixel is at
    // 536,45.
    EXPECT_EQ(Form1->Button1->BoundsRect(), (gdi::RECT{448, 13, 537, 46}));
    EXPECT_EQ(Form1->Button1->Caption(), u"Button1");
    EXPECT_EQ(Form1->Button1->TabOrder(), 0);
    EXPECT_EQ(Form1->Button1->Owner(), Form1);
    EXPECT_TRUE(Form1->Button1->Focused());

    ASSERT_NE(Form1->Timer1, nullptr);
    EXPECT_FALSE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 200);
    EXPECT_TRUE(Form1->Timer1->OnTimer);
    EXPECT_TRUE(StyleServices::Enabled()) << "the embedded manifest asks for visual styles";
}

TEST_F(MainFormTest, PanelLiesAboveTheButtonAtTheTopLeft) {
    ODrawPanel& panel = Panel();
    EXPECT_EQ(panel.BoundsRect(), (gdi::RECT{0, 0, 450, 150}));
    EXPECT_TRUE(panel.Visible());
    EXPECT_EQ(panel.Owner(), Form1);
    // Later children lie on top. The panel comes after Button1 in the list, which is why it wins
    // the columns the two share.
    ASSERT_EQ(Form1->ControlCount(), 2);
    EXPECT_EQ(Form1->Controls(0), Form1->Button1);
    EXPECT_EQ(Form1->Controls(1), &panel);
    EXPECT_TRUE(panel.Glyphs.empty());
    EXPECT_EQ(panel.HoveredIndex(), -1);
}

TEST_F(MainFormTest, PanelBeforeTheFirstRefreshShowsItsWhiteSquareOnly) {
    const gdi::COLORREF white = gdi::RGB(255, 255, 255);
    // The panel is 150 high, but the client area shows only its first 54 rows, so the scan stops
    // there.
    for (int y = 0; y < 54; ++y) {
        for (int x = 0; x < 450; ++x) {
            const gdi::COLORREF expected = (x < 10 && y < 10) ? white : ButtonFace();
            ASSERT_EQ(Seen(x, y), expected) << "at " << x << "," << y;
        }
    }
}

TEST_F(MainFormTest, PanelCoversTwoColumnsOfTheButton) {
    int clicks = 0;
    Form1->Button1->OnClick = [&](TObject*) { ++clicks; };
    // The panel ends before column 450 and the button starts at 448, so 448 and 449 belong to
    // both. The three heights are the button's first row, one in the middle and its last row.
    for (int x : {448, 449}) {
        for (int y : {13, 30, 45}) {
            screen_.Click(x, y);
            Settle();
        }
    }
    EXPECT_EQ(clicks, 0);
    // Hovering goes by the same rule as clicking: the panel on top takes the move, so the button
    // does not light up.
    screen_.MouseMove(448, 20);
    Settle();
    EXPECT_FALSE(Form1->Button1->Hot());

    // The first column clear of the panel and the button's last pixel, at opposite corners of the
    // part that can be clicked.
    screen_.Click(450, 13);
    screen_.Click(536, 45);
    Settle();
    EXPECT_EQ(clicks, 2);
}

TEST_F(MainFormTest, PressingAndReleasingOutsideTheButtonDoesNotClick) {
    int clicks = 0;
    Form1->Button1->OnClick = [&](TObject*) { ++clicks; };
    screen_.Push({wsi::Event::Kind::MouseDown, nullptr, 480, 30});
    // 560 lies beyond the button's right edge at 537 but still inside the form, 572 wide. The
    // press is shown as released while the pointer is out there, even before the button goes up.
    screen_.Push({wsi::Event::Kind::MouseMove, nullptr, 560, 30});
    Settle();
    EXPECT_FALSE(Form1->Button1->Pressed());
    screen_.Push({wsi::Event::Kind::MouseUp, nullptr, 560, 30});
    Settle();
    EXPECT_EQ(clicks, 0);
}

// The right button pressed and released while the left one holds Button1 down leaves the press
// with Button1: where the left button goes up decides whether it clicks.
TEST_F(MainFormTest, AnotherButtonMeanwhileLeavesTheLeftButtonsPressWithTheButton) {
    using enum wsi::Event::Kind;
    constexpr std::uint16_t Left = wsi::LeftButtonDown;
    // Shift tells which buttons are down after the event: both once the right one is pressed, and
    // the left one alone again once the right one is released.
    constexpr std::uint16_t Both = wsi::LeftButtonDown | wsi::RightButtonDown;
    const auto right = wsi::MouseButton::Right;
    int clicks = 0;
    Form1->Button1->OnClick = [&](TObject*) { ++clicks; };
    const auto [x, y] = Button1Centre();
    // The first pass lets go beside the button and the second on its centre. The counter runs
    // across both, so the one click expected at the end is the total for the two passes.
    for (const int releaseX : {560, x}) {
        screen_.Push({.Type = MouseDown, .X = x, .Y = y, .Shift = Left});
        screen_.Push({.Type = MouseDown, .X = x, .Y = y, .Button = right, .Shift = Both});
        screen_.Push({.Type = MouseUp, .X = x, .Y = y, .Button = right, .Shift = Left});
        screen_.Push({.Type = MouseMove, .X = releaseX, .Y = y, .Shift = Left});
        screen_.Push({.Type = MouseUp, .X = releaseX, .Y = y});
        Settle();
        EXPECT_FALSE(Form1->Button1->Pressed()) << "released at x = " << releaseX;
    }
    EXPECT_EQ(clicks, 1);
}

TEST_F(MainFormTest, KeyboardClicksTheFocusedButton) {
    int clicks = 0;
    Form1->Button1->OnClick = [&](TObject*) { ++clicks; };
    screen_.PressKey(wsi::Key::Space);
    screen_.PressKey(wsi::Key::Return);
    screen_.PressKey(wsi::Key::Tab);
    Settle();
    // Space and Return click once each. Tab adds no click, and with nowhere else to go it leaves
    // the focus where it was.
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(Form1->Button1->Focused()) << "the button is the only control that takes focus";
}

TEST_F(MainFormTest, ClosingTheWindowEndsTheApplication) {
    screen_.Close();
    Settle();
    EXPECT_TRUE(Application->Terminated());
}

TEST_F(MainFormTest, DestroyingTheFormDestroysThePanelOnceAndClosesTheWindow) {
    // The form deletes the panel itself, and the panel leaves the form's lists on the way, so
    // the inherited destruction of the form's components does not meet it again (the sanitizer
    // build reports a second deletion).
    delete Form1;
    // Cleared by hand so that nothing running later follows the global pointer to a deleted form.
    Form1 = nullptr;
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_FALSE(Window().IsOpen());
}

namespace {

class HighResolutionTest : public ProgramFixture {
protected:
    HighResolutionTest() : ProgramFixture(wsi::HeadlessOptions{144}) {}
};

} // namespace

// At 144 pixels per inch lengths grow by 144/96 = 1.5, with halves rounded away from zero: the
// font height -11 gives -16.5 and so -17. The button's position and size are scaled separately:
// top 13 becomes 20 and height 33 becomes 50, so the bottom is 70, where scaling 46 directly would
// give 69. The panel keeps its pixel size.
TEST_F(HighResolutionTest, StoredLayoutIsScaledButThePanelIsNot) {
    EXPECT_EQ(Form1->ClientWidth(), 858);
    EXPECT_EQ(Form1->ClientHeight(), 81);
    EXPECT_EQ(Form1->Font()->Height(), -17);
    EXPECT_EQ(Form1->Button1->BoundsRect(), (gdi::RECT{672, 20, 806, 70}));
    EXPECT_EQ(Form1->Button1->Font()->Height(), -17);
    EXPECT_EQ(Panel().BoundsRect(), (gdi::RECT{0, 0, 450, 150}));
    EXPECT_EQ(Window().ClientSize(), (gdi::SIZE{858, 81}));
}

// The window system shows the form's plain colour beside Button1 by itself.
TEST_F(MainFormTest, AnExposedWindowPresentsItsControlsWholeAgainThoughNoPixelChanged) {
    ClickButton();
    const int presents = Window().PresentCount();
    screen_.Push({.Type = wsi::Event::Kind::Exposed, .Width = 572, .Height = 54});
    Settle();
    EXPECT_GT(Window().PresentCount(), presents);
    // The rectangle spans both controls: it reaches right to the button's edge at 537 and down to
    // the window's 54 rows, which cut the panel short.
    EXPECT_EQ(Window().LastPresented(), (gdi::RECT{0, 0, 537, 54}));
    EXPECT_EQ(Window().Screen().GetPixel(560, 30), vcl::ColorToRGB(vcl::clBtnFace));
}

// X11 reports each uncovered part on its own; only that part is painted and presented again.
TEST_F(MainFormTest, AnExposedPartPresentsThatPartAndNothingBeyondIt) {
    struct Case {
        const char* Name;
        gdi::RECT Exposed;
        std::optional<gdi::RECT> Presented; // nothing where the window shows its background
    };
    // Each exposed part is cut to the rectangle that encloses the visible controls, 537 by 54, and
    // not to single controls. The last case shows it: its result reaches down to 54 although the
    // button ends at 46.
    const Case cases[] = {
        {"inside Button1", {460, 20, 470, 30}, gdi::RECT{460, 20, 470, 30}},
        {"on the strip", {3, 4, 20, 20}, gdi::RECT{3, 4, 20, 20}},
        {"across the strip and Button1", {440, 10, 460, 30}, gdi::RECT{440, 10, 460, 30}},
        {"past the controls", {540, 0, 572, 54}, std::nullopt},
        {"reaching past the window", {530, 40, 700, 90}, gdi::RECT{530, 40, 537, 54}},
    };
    ClickButton();
    for (const Case& c : cases) {
        const int presents = Window().PresentCount();
        screen_.Push({.Type = wsi::Event::Kind::Exposed,
                      .X = c.Exposed.left,
                      .Y = c.Exposed.top,
                      .Width = c.Exposed.Width(),
                      .Height = c.Exposed.Height()});
        Settle();
        // LastPresented would still hold the rectangle of an earlier case, so an unchanged count
        // is what shows that nothing was presented.
        if (!c.Presented) {
            EXPECT_EQ(Window().PresentCount(), presents) << c.Name;
            continue;
        }
        EXPECT_EQ(Window().PresentCount(), presents + 1) << c.Name;
        EXPECT_EQ(Window().LastPresented(), *c.Presented) << c.Name;
    }
}

TEST_F(MainFormTest, AWindowEnlargedPastItsControlsPaintsAndPresentsOnlyThem) {
    ClickButton();
    screen_.Push({.Type = wsi::Event::Kind::Resized, .Width = 3840, .Height = 2160});
    Settle();
    // With 2160 rows to show it in, the panel's full height of 150 counts now, where the small
    // window stopped at 54.
    EXPECT_EQ(Window().LastPresented(), (gdi::RECT{0, 0, 537, 150}));
    // Screen is what a person sees and Pixels is what the form painted. In the far corner they
    // differ: the background colour shows although the form's own pixels there are still zero.
    EXPECT_EQ(Window().Screen().GetPixel(3839, 2159), vcl::ColorToRGB(vcl::clBtnFace));
    EXPECT_NE(Window().Pixels().GetPixel(2, 2), gdi::RGB(0, 0, 0)) << "the strip painted";
    EXPECT_EQ(Window().Screen().GetPixel(2, 2), Window().Pixels().GetPixel(2, 2));
    EXPECT_EQ(Window().Pixels().GetPixel(3839, 2159), gdi::RGB(0, 0, 0)) << "painted, not shown";
}
