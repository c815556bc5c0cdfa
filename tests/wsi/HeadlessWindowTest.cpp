/*
 * Tests the headless windows from both sides: the program's, through the window handle, and the
 * test's, through the record the system keeps of it. Drawing goes to the window's own pixels and
 * reaches the record's screen only by presenting. Input helpers and window calls queue events,
 * which the tests take out by polling; taking one can itself have an effect, as with a resize.
 * Events without a target find their window on delivery. Records outlive their windows, so a test
 * can still look at what a closed one showed.
 */
#include "wsi/headless/HeadlessWindowSystem.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

using wsi::Event;
using wsi::HeadlessWindowRecord;
using wsi::HeadlessWindowSystem;
using Kind = Event::Kind;

constexpr gdi::COLORREF Black = gdi::RGB(0, 0, 0);
constexpr gdi::COLORREF Red = gdi::RGB(255, 0, 0);

wsi::WindowParams Params(const std::string& caption, int width, int height) {
    wsi::WindowParams params;
    params.Caption = caption;
    params.ClientWidth = width;
    params.ClientHeight = height;
    params.AppId = "test-app";
    return params;
}

// Changes only the surface it is given; a window's screen shows nothing of it until Present is
// called.
void Fill(gdi::Surface& surface, gdi::COLORREF colour) {
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            surface.SetPixel(x, y, colour);
        }
    }
}

// Every pixel of `surface` is `inside` within `rect` and `outside` elsewhere.
testing::AssertionResult Shows(const gdi::Surface& surface, const gdi::RECT& rect,
                               gdi::COLORREF inside, gdi::COLORREF outside) {
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            // An empty rectangle contains no pixel, so passing {} demands `outside` everywhere.
            // The tests use this to ask for a wholly black surface.
            const gdi::COLORREF expected = rect.Contains(x, y) ? inside : outside;
            if (surface.GetPixel(x, y) != expected) {
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                   << std::hex << surface.GetPixel(x, y);
            }
        }
    }
    return testing::AssertionSuccess();
}

// Polling does not move the clock, so this returns only what is due now and leaves later events
// queued. It also carries out what delivery brings with it, such as a resize of the pixels.
std::vector<Event> Drain(HeadlessWindowSystem& system) {
    std::vector<Event> events;
    while (auto event = system.PollEvent()) {
        events.push_back(*event);
    }
    return events;
}

class HeadlessWindowTest : public testing::Test {
protected:
    // The order of these members matters: the window is created from the system and the record is
    // looked up through both. Destruction runs in reverse, so the window goes before its system.
    HeadlessWindowSystem system_;
    std::unique_ptr<wsi::Window> window_ = system_.CreateWindow(Params("main", 20, 10));
    // A reference into the system, not the window, so it stays usable after window_.reset().
    HeadlessWindowRecord& record_ = *system_.Find(window_.get());
};

TEST_F(HeadlessWindowTest, RecordsWhatTheProgramSetsUp) {
    // Two pixels, one for each unit of the 2 by 1 size.
    base::IconImage icon{2, 1, {0xFF112233, 0x00445566}};
    window_->SetCaption("renamed");
    window_->SetIcon(icon);
    EXPECT_FALSE(record_.IsShown());
    window_->Show();

    EXPECT_EQ(record_.Caption(), "renamed");
    EXPECT_EQ(record_.AppId(), "test-app");
    ASSERT_TRUE(record_.Icon().has_value());
    EXPECT_EQ(record_.Icon()->Pixels, icon.Pixels);
    EXPECT_TRUE(record_.IsShown());
    EXPECT_EQ(window_->ClientSize(), (gdi::SIZE{20, 10}));
    // The record's address serves as its identity: Windows() and Find() must give the same object.
    EXPECT_EQ(system_.Windows(), std::vector<HeadlessWindowRecord*>{&record_});
}

TEST_F(HeadlessWindowTest, DrawingShowsNothingUntilPresented) {
    Fill(window_->Pixels(), Red);
    EXPECT_TRUE(Shows(record_.Screen(), {}, Red, Black));
    EXPECT_EQ(record_.PresentCount(), 0);
}

TEST_F(HeadlessWindowTest, PresentCopiesOnlyTheRectangle) {
    Fill(window_->Pixels(), Red);
    // Right and bottom lie one past the last pixel, so this copies 5 by 3 pixels: columns 2 to 6
    // and rows 3 to 5.
    window_->Present({2, 3, 7, 6});
    EXPECT_TRUE(Shows(record_.Screen(), {2, 3, 7, 6}, Red, Black));
    EXPECT_EQ(record_.PresentCount(), 1);
    EXPECT_EQ(record_.LastPresented(), (gdi::RECT{2, 3, 7, 6}));
}

TEST_F(HeadlessWindowTest, PresentClipsToTheClientArea) {
    Fill(window_->Pixels(), Red);
    // Reaches past the top and the right of the 20 by 10 client area. The cut gives {15, 0, 20,
    // 4}, and that is also what gets recorded, not the rectangle asked for.
    window_->Present({15, -5, 40, 4});
    EXPECT_TRUE(Shows(record_.Screen(), {15, 0, 20, 4}, Red, Black));
    EXPECT_EQ(record_.LastPresented(), (gdi::RECT{15, 0, 20, 4}));
}

TEST_F(HeadlessWindowTest, SetClientSizeGivesNewBlackSurfacesWithoutAnEvent) {
    Fill(window_->Pixels(), Red);
    // Puts red on the screen as well, so the checks below can tell a new black screen from one
    // that was kept.
    window_->Present(window_->Pixels().Bounds());
    window_->SetClientSize(30, 5);

    EXPECT_EQ(window_->ClientSize(), (gdi::SIZE{30, 5}));
    EXPECT_EQ(window_->Pixels().Bounds(), (gdi::RECT{0, 0, 30, 5}));
    EXPECT_EQ(record_.Screen().Bounds(), (gdi::RECT{0, 0, 30, 5}));
    EXPECT_TRUE(Shows(window_->Pixels(), {}, Red, Black));
    EXPECT_TRUE(Shows(record_.Screen(), {}, Red, Black));
    // The program asked for this size itself and so is not told of it, unlike a resize by the
    // user.
    EXPECT_TRUE(Drain(system_).empty());
}

TEST_F(HeadlessWindowTest, SetClientSizeToTheSameSizeKeepsThePixels) {
    Fill(window_->Pixels(), Red);
    // 20 by 10 is the size it already has, so the surface is not replaced and the red stays.
    window_->SetClientSize(20, 10);
    EXPECT_TRUE(Shows(window_->Pixels(), window_->Pixels().Bounds(), Red, Black));
}

TEST_F(HeadlessWindowTest, UserResizeChangesThePixelsWhenItIsReported) {
    system_.MouseMove(1, 1);
    system_.Resize(40, 30);
    system_.Resize(40, 30);
    // Takes only the mouse event. The resize is still queued behind it, so the pixels must keep
    // the size the program knows of.
    ASSERT_EQ(system_.PollEvent()->Type, Kind::MouseMove);
    EXPECT_EQ(window_->Pixels().Bounds(), (gdi::RECT{0, 0, 20, 10})) << "input before the resize";
    const auto events = Drain(system_);
    ASSERT_EQ(events.size(), 1u) << "the second resize changes nothing and is not reported";
    EXPECT_EQ(events[0].Type, Kind::Resized);
    EXPECT_EQ(events[0].Target, window_.get());
    EXPECT_EQ(events[0].Width, 40);
    EXPECT_EQ(events[0].Height, 30);
    EXPECT_EQ(window_->Pixels().Bounds(), (gdi::RECT{0, 0, 40, 30}));
}

TEST_F(HeadlessWindowTest, FirstShowReportsTheWholeAreaExposedAndTheFocusBeforeScriptedInput) {
    // Queued before the window is shown, yet delivered after the exposure and the focus.
    system_.Click(1, 1);
    window_->Show();
    // Showing a shown window again must add nothing; otherwise more than four events would come.
    window_->Show();
    const auto events = Drain(system_);
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].Type, Kind::Exposed);
    EXPECT_EQ(events[0].Target, window_.get());
    // RECT takes right and bottom where the event has width and height. The two agree here because
    // the area starts at 0, 0.
    EXPECT_EQ((gdi::RECT{events[0].X, events[0].Y, events[0].Width, events[0].Height}),
              (gdi::RECT{0, 0, 20, 10}));
    EXPECT_EQ(events[1].Type, Kind::FocusGained);
    EXPECT_EQ(events[1].Target, window_.get());
    EXPECT_EQ(events[2].Type, Kind::MouseDown);
    EXPECT_EQ(events[3].Type, Kind::MouseUp);
}

TEST_F(HeadlessWindowTest, TheFocusGoesToEachWindowShownAndBackWhenItCloses) {
    window_->Show();
    auto dialog = system_.CreateWindow(Params("dialog", 5, 5));
    dialog->Show();
    // Each call empties the queue, so it reports only the moves since the last call. Exposures are
    // left out.
    const auto focus = [&] {
        std::vector<std::pair<Kind, const wsi::Window*>> moves;
        for (const Event& event : Drain(system_))
            if (event.Type == Kind::FocusGained || event.Type == Kind::FocusLost)
                moves.emplace_back(event.Type, event.Target);
        return moves;
    };
    using Moves = std::vector<std::pair<Kind, const wsi::Window*>>;
    EXPECT_EQ(focus(), (Moves{{Kind::FocusGained, window_.get()},
                              {Kind::FocusLost, window_.get()},
                              {Kind::FocusGained, dialog.get()}}));

    // Only the gain of the main window is reported: the dialog is gone and cannot be told that it
    // lost the focus.
    dialog.reset();
    EXPECT_EQ(focus(), (Moves{{Kind::FocusGained, window_.get()}}));
    window_.reset();
    EXPECT_EQ(focus(), Moves{}) << "no window is left to take it";
}

TEST_F(HeadlessWindowTest, UntargetedInputGoesToTheFirstWindowStillOpen) {
    const auto second = system_.CreateWindow(Params("second", 5, 5));
    system_.Close();
    ASSERT_EQ(system_.PollEvent()->Target, window_.get());

    system_.Close();
    // The close request was queued while this window was open. Its target is chosen on delivery,
    // so it goes to the second window instead of being lost.
    window_.reset();
    const auto events = Drain(system_);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Target, second.get());
}

TEST_F(HeadlessWindowTest, EventsForADestroyedWindowAreDroppedAndItsRecordStays) {
    const auto second = system_.CreateWindow(Params("second", 5, 5));
    Event close;
    close.Type = Kind::CloseRequested;
    close.Target = window_.get();
    system_.PushAt(10, close);
    // The click names its window through the record, whereas an Event carries the window pointer
    // itself.
    system_.Click(2, 2, wsi::MouseButton::Left, &record_);
    Fill(window_->Pixels(), Red);
    window_->Present({0, 0, 1, 1});
    window_.reset();

    // Without a deadline the wait would reach even the event at 10, so an empty result shows that
    // the click and the close request were both dropped. Neither passes to the second window,
    // because they had a target of their own.
    EXPECT_FALSE(system_.WaitEvent(std::nullopt).has_value());
    EXPECT_FALSE(record_.IsOpen());
    EXPECT_EQ(record_.Handle(), nullptr);
    EXPECT_EQ(record_.Caption(), "main");
    EXPECT_EQ(record_.Screen().GetPixel(0, 0), Red);
    // The closed window is still listed beside the open one.
    EXPECT_EQ(system_.Windows().size(), 2u);
}

TEST_F(HeadlessWindowTest, RefusesTargetsOfAnotherSystem) {
    HeadlessWindowSystem other;
    const auto stranger = other.CreateWindow(Params("stranger", 5, 5));
    Event close;
    close.Type = Kind::CloseRequested;
    close.Target = stranger.get();
    // The target is checked when the event is pushed, so a wrong one fails at the call and not at
    // some later poll.
    EXPECT_THROW(system_.Push(close), std::invalid_argument);
    EXPECT_EQ(system_.Find(stranger.get()), nullptr);
}

TEST(HeadlessResize, NeedsAnOpenWindow) {
    HeadlessWindowSystem system;
    // Resize acts on an open window, and a new system has none. EXPECT_THROW also accepts classes
    // derived from logic_error.
    EXPECT_THROW(system.Resize(10, 10), std::logic_error);
}

struct HelperCase {
    std::string Name;
    // Takes the system by reference, so the generic lambdas in the table are instantiated for
    // HeadlessWindowSystem.
    std::function<void(HeadlessWindowSystem&)> Script;
    std::vector<Event> Expected; // targets left out
};

void PrintTo(const HelperCase& testCase, std::ostream* out) {
    *out << testCase.Name;
}

// Fields not set here keep their defaults, and the test compares those too, so a helper that fills
// in something extra is caught.
Event Expect(Kind type, std::uint16_t shift = 0) {
    Event event;
    event.Type = type;
    event.Shift = shift;
    return event;
}

Event ExpectMouse(Kind type, int x, int y, wsi::MouseButton button, std::uint16_t shift) {
    Event event = Expect(type, shift);
    event.X = x;
    event.Y = y;
    event.Button = button;
    return event;
}

Event ExpectKey(Kind type, wsi::Key key, std::uint16_t shift) {
    Event event = Expect(type, shift);
    event.KeyCode = key;
    return event;
}

// Shift describes the state after the event: a button's own bit is set when it goes down and gone
// when it comes up. A modifier given to PressKey is set on both the down and the up event.
const std::vector<HelperCase> HelperCases = {
    {"MouseMove",
     [](auto& system) { system.MouseMove(4, 5); },
     {ExpectMouse(Kind::MouseMove, 4, 5, wsi::MouseButton::Left, 0)}},
    {"LeftClick",
     [](auto& system) { system.Click(3, 7); },
     {ExpectMouse(Kind::MouseDown, 3, 7, wsi::MouseButton::Left, wsi::LeftButtonDown),
      ExpectMouse(Kind::MouseUp, 3, 7, wsi::MouseButton::Left, 0)}},
    {"RightClick",
     [](auto& system) { system.Click(1, 2, wsi::MouseButton::Right); },
     {ExpectMouse(Kind::MouseDown, 1, 2, wsi::MouseButton::Right, wsi::RightButtonDown),
      ExpectMouse(Kind::MouseUp, 1, 2, wsi::MouseButton::Right, 0)}},
    {"ShiftTab",
     [](auto& system) { system.PressKey(wsi::Key::Tab, wsi::ShiftKey); },
     {ExpectKey(Kind::KeyDown, wsi::Key::Tab, wsi::ShiftKey),
      ExpectKey(Kind::KeyUp, wsi::Key::Tab, wsi::ShiftKey)}},
    {"Close", [](auto& system) { system.Close(); }, {Expect(Kind::CloseRequested)}},
};

class HeadlessHelperTest : public testing::TestWithParam<HelperCase> {};

TEST_P(HeadlessHelperTest, ScriptsPeopleLikeInput) {
    HeadlessWindowSystem system;
    const auto window = system.CreateWindow(Params("main", 10, 10));
    GetParam().Script(system);
    const auto events = Drain(system);
    ASSERT_EQ(events.size(), GetParam().Expected.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        Event expected = GetParam().Expected[i];
        // The table is built before any window exists, so the target is filled in here, on a copy
        // of the expected event.
        expected.Target = window.get();
        SCOPED_TRACE("event " + std::to_string(i));
        EXPECT_EQ(events[i].Type, expected.Type);
        EXPECT_EQ(events[i].Target, expected.Target);
        EXPECT_EQ(events[i].X, expected.X);
        EXPECT_EQ(events[i].Y, expected.Y);
        EXPECT_EQ(events[i].Button, expected.Button);
        EXPECT_EQ(events[i].KeyCode, expected.KeyCode);
        EXPECT_EQ(events[i].Shift, expected.Shift);
    }
    // The helpers queue their events for the present time, so the whole script arrives without the
    // clock moving.
    EXPECT_EQ(system.Now(), 0);
}

INSTANTIATE_TEST_SUITE_P(Helpers, HeadlessHelperTest, testing::ValuesIn(HelperCases),
                         [](const auto& caseInfo) { return caseInfo.param.Name; });

// Input without a target goes where the focus is: the window shown last, while it is open.
TEST(HeadlessFocus, InputWithoutATargetGoesToTheOpenWindowShownLast) {
    HeadlessWindowSystem system;
    auto first = system.CreateWindow(Params("first", 10, 10));
    auto second = system.CreateWindow(Params("second", 10, 10));
    system.MouseMove(1, 1);
    EXPECT_EQ(system.PollEvent()->Target, first.get()) << "nothing shown: the first open window";
    second->Show();
    first->Show();
    // Leaves first as the only shown window, the one the focus must fall back to once the dialog
    // closes.
    second.reset();
    auto dialog = system.CreateWindow(Params("dialog", 10, 10));
    dialog->Show();
    // Clears the exposures and focus changes, so that the next poll returns the key event.
    while (system.PollEvent()) {
    }
    system.PressKey(wsi::Key::Return);
    EXPECT_EQ(system.PollEvent()->Target, dialog.get());
    dialog.reset();
    system.PressKey(wsi::Key::Return);
    // PressKey queues a down and an up, and the poll before took just one event, so this need not
    // be the new key going down. The check therefore looks only at the target.
    EXPECT_EQ(system.PollEvent()->Target, first.get());
}

TEST(HeadlessOptions, SetTheScreen) {
    EXPECT_EQ(HeadlessWindowSystem().PixelsPerInch(), 96);
    EXPECT_EQ(HeadlessWindowSystem().ScreenSize(), (gdi::SIZE{1920, 1080}));
    // The options are pixels per inch, width and height, in that order; a system made without them
    // has 96 and 1920 by 1080.
    const HeadlessWindowSystem system({144, 800, 600});
    EXPECT_EQ(system.PixelsPerInch(), 144);
    EXPECT_EQ(system.ScreenSize(), (gdi::SIZE{800, 600}));
}

} // namespace
