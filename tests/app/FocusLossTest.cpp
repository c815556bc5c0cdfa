// Input that the window's loss of the keyboard focus, or a change of the keyboard's mapping,
// cuts short, on the real main form.
#include "support/ProgramFixture.h"

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = wsi::Event::Kind;

// The mouse events of a script lie on the row through Button1's centre, this far right of it:
// on the button, or on the form past the button's right edge.
constexpr int OnButton = 0;
constexpr int BesideButton = 68;

struct Case {
    std::string Name;
    // FocusLost where another window takes the focus, KeymapChanged where the mapping changes
    std::vector<wsi::Event> Script;
    int Clicks;
    bool PressedAfter;
};

// Names the case in test listings instead of dumping its events.
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

wsi::Event Key(Kind type) {
    return {.Type = type, .KeyCode = wsi::Key::Space};
}

wsi::Event Mouse(Kind type, int fromCentre, std::uint16_t shift) {
    return {.Type = type, .X = fromCentre, .Shift = shift};
}

bool IsMouse(const wsi::Event& event) {
    return event.Type == Kind::MouseDown || event.Type == Kind::MouseUp ||
           event.Type == Kind::MouseMove;
}

const wsi::Event FocusLost{.Type = Kind::FocusLost};
const wsi::Event KeymapChanged{.Type = Kind::KeymapChanged};
const wsi::Event SpaceDown = Key(Kind::KeyDown);
const wsi::Event SpaceUp = Key(Kind::KeyUp);
const wsi::Event LeftDown = Mouse(Kind::MouseDown, OnButton, wsi::LeftButtonDown);
const wsi::Event LeftUpInside = Mouse(Kind::MouseUp, OnButton, 0);
const wsi::Event LeftUpOutside = Mouse(Kind::MouseUp, BesideButton, 0);
const wsi::Event MoveOutside = Mouse(Kind::MouseMove, BesideButton, wsi::LeftButtonDown);

const Case Cases[] = {
    // The window system reports the key going up once the focus has gone: that is no click.
    {"SpaceReleasedAfterTheFocusWent", {SpaceDown, FocusLost, SpaceUp}, 0, false},
    // The release goes to the other window and is never reported here.
    {"SpaceNeverReleasedHere", {SpaceDown, FocusLost}, 0, false},
    {"SpaceHeldAgainAfterwardsClicks",
     {SpaceDown, FocusLost, SpaceUp, SpaceDown, SpaceUp},
     1,
     false},
    {"SpaceReleasedBeforeTheFocusWentClicks", {SpaceDown, SpaceUp, FocusLost}, 1, false},
    // The pointer stays with the window while a button is held, so the release decides.
    {"MouseHeldThenReleasedInsideClicks", {LeftDown, FocusLost, LeftUpInside}, 1, false},
    {"MouseHeldThenReleasedOutside", {LeftDown, FocusLost, MoveOutside, LeftUpOutside}, 0, false},
    {"MouseHeldAndNotYetReleased", {LeftDown, FocusLost}, 0, true},
    {"SpaceAndMouseHeldTheMouseDecides",
     {LeftDown, SpaceDown, FocusLost, SpaceUp, LeftUpInside},
     1,
     false},
    // A new mapping (xmodmap, a layout switch) may report the release under another code.
    {"SpaceHeldAcrossAKeymapChange", {SpaceDown, KeymapChanged}, 0, false},
    {"SpaceReleasedAfterAKeymapChange", {SpaceDown, KeymapChanged, SpaceUp}, 0, false},
    {"SpaceHeldAgainAfterAKeymapChangeClicks",
     {SpaceDown, KeymapChanged, SpaceUp, SpaceDown, SpaceUp},
     1,
     false},
    {"MouseHeldAcrossAKeymapChangeStillDecides", {LeftDown, KeymapChanged, LeftUpInside}, 1, false},
};

class FocusLossTest : public ProgramFixture, public testing::WithParamInterface<Case> {};

TEST_P(FocusLossTest, APressCutShortByFocusLossOrAKeymapChangeIsCancelled) {
    int clicks = 0;
    Form1->Button1->OnClick = [&](vcl::TObject*) { ++clicks; };
    ASSERT_TRUE(Form1->Button1->Focused());
    const gdi::POINT centre = Button1Centre();
    for (wsi::Event event : GetParam().Script) {
        if (IsMouse(event)) {
            event.X += centre.x;
            event.Y += centre.y;
        }
        if (event.Type == Kind::FocusLost)
            screen_.LoseFocus();
        else if (event.Type == Kind::KeymapChanged)
            screen_.ChangeKeymap();
        else
            screen_.Push(event);
        Settle();
    }
    EXPECT_EQ(clicks, GetParam().Clicks);
    EXPECT_EQ(Form1->Button1->Pressed(), GetParam().PressedAfter);
    EXPECT_EQ(Form1->ActiveControl(), Form1->Button1) << "the button keeps the form's focus";
    const auto& script = GetParam().Script;
    if (std::none_of(script.begin(), script.end(),
                     [](const wsi::Event& e) { return e.Type == Kind::FocusLost; })) {
        EXPECT_TRUE(Form1->Button1->Focused()) << "a keymap change leaves the window active";
        return;
    }
    EXPECT_FALSE(Form1->Button1->Focused()) << "the window is no longer active";
    screen_.GainFocus();
    Settle();
    EXPECT_TRUE(Form1->Button1->Focused()) << "and has it again once the window is active";
}

INSTANTIATE_TEST_SUITE_P(Presses, FocusLossTest, testing::ValuesIn(Cases),
                         [](const auto& param) { return param.param.Name; });

} // namespace
