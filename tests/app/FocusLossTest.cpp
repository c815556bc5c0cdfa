// Input that the window's loss of the keyboard focus cuts short, on the real main form.
#include "support/ProgramFixture.h"

#include <ostream>
#include <string>
#include <vector>

namespace {

using Kind = wsi::Event::Kind;

// Button1's centre and a place on the form beside it, in the stored layout.
constexpr int InsideX = 492;
constexpr int OutsideX = 560;
constexpr int RowY = 29;

struct Case {
    std::string Name;
    std::vector<wsi::Event> Script; // FocusLost where another window takes the focus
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

wsi::Event Mouse(Kind type, int x, std::uint16_t shift) {
    return {.Type = type, .X = x, .Y = RowY, .Shift = shift};
}

const wsi::Event FocusLost{.Type = Kind::FocusLost};
const wsi::Event SpaceDown = Key(Kind::KeyDown);
const wsi::Event SpaceUp = Key(Kind::KeyUp);
const wsi::Event LeftDown = Mouse(Kind::MouseDown, InsideX, wsi::LeftButtonDown);
const wsi::Event LeftUpInside = Mouse(Kind::MouseUp, InsideX, 0);
const wsi::Event LeftUpOutside = Mouse(Kind::MouseUp, OutsideX, 0);
const wsi::Event MoveOutside = Mouse(Kind::MouseMove, OutsideX, wsi::LeftButtonDown);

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
};

class FocusLossTest : public ProgramFixture, public testing::WithParamInterface<Case> {};

TEST_P(FocusLossTest, APressCutShortByFocusLossIsCancelled) {
    int clicks = 0;
    Form1->Button1->OnClick = [&](vcl::TObject*) { ++clicks; };
    ASSERT_TRUE(Form1->Button1->Focused());
    for (const wsi::Event& event : GetParam().Script) {
        if (event.Type == Kind::FocusLost)
            screen_.LoseFocus();
        else
            screen_.Push(event);
        Settle();
    }
    EXPECT_EQ(clicks, GetParam().Clicks);
    EXPECT_EQ(Form1->Button1->Pressed(), GetParam().PressedAfter);
    EXPECT_TRUE(Form1->Button1->Focused()) << "the button keeps the form's focus";
}

INSTANTIATE_TEST_SUITE_P(Presses, FocusLossTest, testing::ValuesIn(Cases),
                         [](const auto& param) { return param.param.Name; });

} // namespace
