/*
 * Feeds hand-made SDL events to SdlEventTranslator and compares what comes out with a table. The
 * small builder functions fill an SDL_Event, others build the Expected results, and Cases pairs a
 * list of reports with a list of results. One translator takes a whole list in order, so buttons
 * pressed in an early report show up in the results of later ones. Size changes and window ids
 * have tests of their own.
 */
#include "wsi/sdl/SdlEventTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using wsi::Event;
using Kind = Event::Kind;

// The event starts zeroed, and the window id 7 is the one that the WindowIdOf checks expect back.
// The held buttons travel in the event itself as an SDL mask.
SDL_Event Motion(int x, int y, Uint32 buttons) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = 7;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = buttons;
    return event;
}

// Unlike Motion, this has no mask of held buttons, because SDL's button events carry none; the
// translator has to remember them between reports.
SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = 7;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event KeyPress(Uint32 type, SDL_Keycode key, Uint16 modifiers) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = 7;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

SDL_Event WindowChange(SDL_WindowEventID change, int data1 = 0, int data2 = 0) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = 7;
    event.window.event = change;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

// For reports tested by type alone. No window id is set, which is why WindowIdOf must give 0 for
// SDL_QUIT.
SDL_Event Plain(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// What one report must become; Type nothing means the report is ignored.
struct Expected {
    // The test compares each field below whenever a type is given, so the defaults are also
    // demands: a key event must have position 0, 0 and the Left button.
    std::optional<Kind> Type;
    int X = 0;
    int Y = 0;
    std::uint16_t Shift = 0;
    wsi::MouseButton Button = wsi::MouseButton::Left;
    wsi::Key KeyCode = wsi::Key::Other;
};

struct TranslationCase {
    std::string Name;
    std::vector<SDL_Event> Reports; // fed in order, to one translator
    // Results[i] belongs to Reports[i]; an ignored report still needs its Ignored() entry to keep
    // the two in step.
    std::vector<Expected> Results;
};

// GoogleTest finds this by its name and argument type and uses it to print a parameter; otherwise
// it would fall back to a dump of the bytes.
void PrintTo(const TranslationCase& testCase, std::ostream* out) {
    *out << testCase.Name;
}

Expected Ignored() {
    return {};
}

Expected Mouse(Kind type, int x, int y, std::uint16_t shift,
               wsi::MouseButton button = wsi::MouseButton::Left) {
    return {type, x, y, shift, button, wsi::Key::Other};
}

Expected KeyResult(Kind type, wsi::Key key, std::uint16_t shift) {
    return {type, 0, 0, shift, wsi::MouseButton::Left, key};
}

// All fields but the type stay at their defaults and are compared as such.
Expected Simple(Kind type) {
    return {type};
}

// The masks in Shift describe the state after the report. In DownIncludesItsButtonAndUpDoesNot,
// left down gives Left, right down gives Left and Right, left up leaves Right, and right up leaves
// 0. Modifiers from either side of the keyboard count alike, while Num Lock adds no flag.
// SDL_WINDOWEVENT_RESIZED is ignored since SDL sends SDL_WINDOWEVENT_SIZE_CHANGED along with it,
// and that one is translated.
const std::vector<TranslationCase> Cases = {
    {"MotionCarriesTheButtonsHeld",
     {Motion(3, 4, SDL_BUTTON_LMASK | SDL_BUTTON_MMASK), Motion(5, 6, 0)},
     {Mouse(Kind::MouseMove, 3, 4, wsi::LeftButtonDown | wsi::MiddleButtonDown),
      Mouse(Kind::MouseMove, 5, 6, 0)}},
    {"DownIncludesItsButtonAndUpDoesNot",
     {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
      Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 11, 21),
      Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 22),
      Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 13, 23)},
     {Mouse(Kind::MouseDown, 10, 20, wsi::LeftButtonDown),
      Mouse(Kind::MouseDown, 11, 21, wsi::LeftButtonDown | wsi::RightButtonDown,
            wsi::MouseButton::Right),
      Mouse(Kind::MouseUp, 12, 22, wsi::RightButtonDown),
      Mouse(Kind::MouseUp, 13, 23, 0, wsi::MouseButton::Right)}},
    {"MiddleButton",
     {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1, 2)},
     {Mouse(Kind::MouseDown, 1, 2, wsi::MiddleButtonDown, wsi::MouseButton::Middle)}},
    {"ExtraButtonsAreIgnored", {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 2)}, {Ignored()}},
    {"NamedKeysWithModifiers",
     {KeyPress(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE), KeyPress(SDL_KEYDOWN, SDLK_RETURN, KMOD_LSHIFT),
      KeyPress(SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RCTRL),
      KeyPress(SDL_KEYUP, SDLK_TAB, KMOD_LALT | KMOD_RSHIFT),
      KeyPress(SDL_KEYUP, SDLK_ESCAPE, KMOD_NUM)},
     {KeyResult(Kind::KeyDown, wsi::Key::Space, 0),
      KeyResult(Kind::KeyDown, wsi::Key::Return, wsi::ShiftKey),
      KeyResult(Kind::KeyDown, wsi::Key::Return, wsi::CtrlKey),
      KeyResult(Kind::KeyUp, wsi::Key::Tab, wsi::AltKey | wsi::ShiftKey),
      KeyResult(Kind::KeyUp, wsi::Key::Escape, 0)}},
    {"OtherKeysAreOther",
     {KeyPress(SDL_KEYDOWN, SDLK_a, KMOD_NONE), KeyPress(SDL_KEYDOWN, SDLK_F5, KMOD_NONE)},
     {KeyResult(Kind::KeyDown, wsi::Key::Other, 0), KeyResult(Kind::KeyDown, wsi::Key::Other, 0)}},
    {"KeysCarryTheButtonsHeld",
     {Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0),
      KeyPress(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE)},
     {Mouse(Kind::MouseDown, 0, 0, wsi::LeftButtonDown),
      KeyResult(Kind::KeyDown, wsi::Key::Space, wsi::LeftButtonDown)}},
    {"WindowChanges",
     {WindowChange(SDL_WINDOWEVENT_LEAVE), WindowChange(SDL_WINDOWEVENT_EXPOSED),
      WindowChange(SDL_WINDOWEVENT_CLOSE), WindowChange(SDL_WINDOWEVENT_SHOWN),
      WindowChange(SDL_WINDOWEVENT_RESIZED, 30, 40), WindowChange(SDL_WINDOWEVENT_FOCUS_GAINED)},
     {Simple(Kind::MouseLeave), Simple(Kind::Exposed), Simple(Kind::CloseRequested), Ignored(),
      Ignored(), Ignored()}},
    {"QuitAsksToClose", {Plain(SDL_QUIT)}, {Simple(Kind::CloseRequested)}},
    {"OtherReportsAreIgnored",
     {Plain(SDL_MOUSEWHEEL), Plain(SDL_TEXTINPUT), Plain(SDL_CLIPBOARDUPDATE)},
     {Ignored(), Ignored(), Ignored()}},
};

class SdlEventTranslatorTest : public testing::TestWithParam<TranslationCase> {};

TEST_P(SdlEventTranslatorTest, Translates) {
    // One translator for the whole case, new for each case, so held buttons carry over between
    // reports but not between cases.
    wsi::SdlEventTranslator translator;
    // Guards the indexing below: with unequal lists the loop would read past the end of Results or
    // leave entries unchecked.
    ASSERT_EQ(GetParam().Reports.size(), GetParam().Results.size());
    for (std::size_t i = 0; i < GetParam().Reports.size(); ++i) {
        SCOPED_TRACE("report " + std::to_string(i));
        const std::optional<Event> event = translator.Translate(GetParam().Reports[i]);
        const Expected& expected = GetParam().Results[i];
        // Must stop the test on a mismatch, because both optionals are dereferenced further down.
        ASSERT_EQ(event.has_value(), expected.Type.has_value());
        if (!event) {
            continue;
        }
        EXPECT_EQ(event->Type, *expected.Type);
        // The translator does not fill in a window; the id that WindowIdOf returns is what leads
        // to one.
        EXPECT_EQ(event->Target, nullptr);
        EXPECT_EQ(event->X, expected.X);
        EXPECT_EQ(event->Y, expected.Y);
        EXPECT_EQ(event->Shift, expected.Shift);
        EXPECT_EQ(event->Button, expected.Button);
        EXPECT_EQ(event->KeyCode, expected.KeyCode);
    }
}

// Cases has to be defined above this line: variables of one file are initialised in order, and
// ValuesIn copies the table. The names become parts of test names, so they must be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Reports, SdlEventTranslatorTest, testing::ValuesIn(Cases),
                         [](const auto& caseInfo) { return caseInfo.param.Name; });

// Kept out of the table because Expected has no width or height to compare.
TEST(SdlEventTranslator, SizeChangeReportsTheNewClientSize) {
    wsi::SdlEventTranslator translator;
    const auto event = translator.Translate(WindowChange(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 200));
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->Type, Kind::Resized);
    EXPECT_EQ(event->Width, 300);
    EXPECT_EQ(event->Height, 200);
}

TEST(SdlEventTranslator, FindsTheWindowOfEachReport) {
    EXPECT_EQ(wsi::SdlEventTranslator::WindowIdOf(Motion(0, 0, 0)), 7u);
    EXPECT_EQ(wsi::SdlEventTranslator::WindowIdOf(Button(SDL_MOUSEBUTTONUP, 1, 0, 0)), 7u);
    EXPECT_EQ(wsi::SdlEventTranslator::WindowIdOf(KeyPress(SDL_KEYUP, SDLK_a, 0)), 7u);
    EXPECT_EQ(wsi::SdlEventTranslator::WindowIdOf(WindowChange(SDL_WINDOWEVENT_CLOSE)), 7u);
    EXPECT_EQ(wsi::SdlEventTranslator::WindowIdOf(Plain(SDL_QUIT)), 0u);
}

} // namespace
