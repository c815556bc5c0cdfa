/*
 * Opens the real SDL window system and checks its windows, pixels and event queue without a
 * screen. The SdlDisplay tests vary the environment to see how opening fails and that it leaves
 * the variables as they were. The fixture then opens a 64 x 48 window on the offscreen driver; its
 * tests push SDL reports and read them back through PollEvent and WaitEvent. Many of them call
 * Drain first, so that events from creating the window do not mix with the ones they push.
 */
#include "wsi/sdl/SdlWindowSystem.h"

#include "wsi/sdl/ScopedEnvironment.h"
#include "wsi/sdl/SdlWindow.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using wsi::Event;
using Kind = Event::Kind;

// Only DisplayUnavailable is caught; an exception of another type escapes and fails the calling
// test.
std::string OpenFailure() {
    try {
        wsi::OpenSdlWindowSystem();
    } catch (const wsi::DisplayUnavailable& e) {
        return e.what();
    }
    return "";
}

TEST(SdlDisplay, WithoutAnyDisplaySaysSoAndHowToRunWithoutOne) {
    const wsi::ScopedEnvironment noX11("DISPLAY", nullptr);
    const wsi::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    // A driver named by the user's environment could open without a display, so the choice is left
    // to SDL.
    const wsi::ScopedEnvironment noDriver("SDL_VIDEODRIVER", nullptr);
    const std::string message = OpenFailure();
    EXPECT_NE(message.find("cannot open a display"), std::string::npos) << message;
    EXPECT_NE(message.find("DISPLAY and WAYLAND_DISPLAY are unset"), std::string::npos) << message;
    EXPECT_NE(message.find("xvfb-run"), std::string::npos) << message;
}

TEST(SdlDisplay, FallingBackToADriverWithoutAScreenCountsAsNoDisplay) {
    // DISPLAY is set here but is meant to lead to no server, so the message must quote its value
    // instead of calling it unset.
    const wsi::ScopedEnvironment x11("DISPLAY", ":59999");
    const wsi::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    const wsi::ScopedEnvironment noDriver("SDL_VIDEODRIVER", nullptr);
    const std::string message = OpenFailure();
    EXPECT_NE(message.find("DISPLAY=\":59999\" could not be opened"), std::string::npos) << message;
}

// The program's name serves as window class only while SDL starts, where the user named none.
TEST(SdlDisplay, TheEnvironmentIsAsBeforeOnceTheWindowSystemIsOpen) {
    const wsi::ScopedEnvironment driver("SDL_VIDEODRIVER", "offscreen");
    // The two class variables cover both cases: one that was unset must be unset again afterwards,
    // and one with the user's value must keep it.
    const wsi::ScopedEnvironment noX11Class("SDL_VIDEO_X11_WMCLASS", nullptr);
    const wsi::ScopedEnvironment waylandClass("SDL_VIDEO_WAYLAND_WMCLASS", "mine");
    const wsi::ScopedEnvironment composeTable("XCOMPOSEFILE", "/home/me/.XCompose");
    const auto system = wsi::OpenSdlWindowSystem("wsi-test");
    EXPECT_EQ(std::getenv("SDL_VIDEO_X11_WMCLASS"), nullptr);
    EXPECT_STREQ(std::getenv("SDL_VIDEO_WAYLAND_WMCLASS"), "mine");
    EXPECT_STREQ(std::getenv("XCOMPOSEFILE"), "/home/me/.XCompose");
}

// The SDL backend on SDL's offscreen driver: real SDL windows and events, no screen.
class SdlWindowSystemTest : public testing::Test {
protected:
    // Casting to a reference throws std::bad_cast if the window comes from another backend,
    // instead of giving a null pointer.
    wsi::SdlWindow& Sdl(wsi::Window& window) { return dynamic_cast<wsi::SdlWindow&>(window); }

    // Pushes a window report for `window` as SDL would.
    void PushWindowChange(std::uint32_t windowId, SDL_WindowEventID change, int data1 = 0,
                          int data2 = 0) {
        SDL_Event report{};
        report.type = SDL_WINDOWEVENT;
        report.window.windowID = windowId;
        report.window.event = change;
        report.window.data1 = data1;
        report.window.data2 = data2;
        // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. The
        // assertion leaves just this helper, not the test that called it.
        ASSERT_EQ(SDL_PushEvent(&report), 1) << SDL_GetError();
    }

    // Everything reported up to a short deadline.
    std::vector<Event> Drain() {
        std::vector<Event> events;
        // Set once before the loop, so arriving events do not extend the 20 ms. Waiting, rather
        // than polling until empty, also catches events that come slightly late.
        const wsi::Millis deadline = system_->Now() + 20;
        while (auto event = system_->WaitEvent(deadline)) {
            events.push_back(*event);
        }
        return events;
    }

    // The order of these three members matters. The driver must be chosen before the system opens,
    // and the system must exist before the window. Destruction runs the other way: window, system,
    // then the environment.
    wsi::ScopedEnvironment environment_{"SDL_VIDEODRIVER", "offscreen"};
    std::unique_ptr<wsi::WindowSystem> system_ = wsi::OpenSdlWindowSystem("wsi-test");
    std::unique_ptr<wsi::Window> window_ = system_->CreateWindow(Params());

private:
    static wsi::WindowParams Params() {
        wsi::WindowParams params;
        params.Caption = "test";
        params.ClientWidth = 64;
        params.ClientHeight = 48;
        return params;
    }
};

TEST_F(SdlWindowSystemTest, OpensWhenTheDriverIsAskedForByName) {
    EXPECT_EQ(system_->PixelsPerInch(), 96);
    EXPECT_EQ(window_->ClientSize(), (gdi::SIZE{64, 48}));
    EXPECT_EQ(window_->Pixels().Bounds(), (gdi::RECT{0, 0, 64, 48}));
}

TEST_F(SdlWindowSystemTest, PresentCopiesOnlyTheRectangleToTheWindowSurface) {
    SDL_Surface* screen = SDL_GetWindowSurface(Sdl(*window_).Native());
    ASSERT_NE(screen, nullptr);
    // Blue marks what Present has not touched, since neither pixel set below is blue.
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 255));
    window_->Pixels().SetPixel(10, 5, gdi::RGB(255, 128, 0));
    window_->Pixels().SetPixel(9, 5, gdi::RGB(0, 255, 0));
    // The rectangle is left, top, right, bottom with the last two exclusive: row 5 only, from
    // column 10 on. Its right edge of 100 lies outside the 64 columns and must be clipped.
    window_->Present({10, 5, 100, 6});

    const auto pixelAt = [screen](int x, int y) {
        Uint8 r = 0, g = 0, b = 0;
        // The pitch counts bytes, so the row is found with a byte pointer first; the cast that
        // follows takes a pixel to be 4 bytes wide.
        const auto* row = static_cast<const Uint8*>(screen->pixels) + y * screen->pitch;
        SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], screen->format, &r, &g, &b);
        return gdi::RGB(r, g, b);
    };
    EXPECT_EQ(pixelAt(10, 5), gdi::RGB(255, 128, 0));
    // Column 63 was never set, so it shows the black of the window's own pixels and proves that
    // the copy reached the last column.
    EXPECT_EQ(pixelAt(63, 5), gdi::RGB(0, 0, 0));
    // Column 9 is green in the window's pixels but left of the rectangle, so the screen stays blue
    // there. Row 6 stays blue because the bottom edge is exclusive.
    EXPECT_EQ(pixelAt(9, 5), gdi::RGB(0, 0, 255));
    EXPECT_EQ(pixelAt(10, 6), gdi::RGB(0, 0, 255));
}

TEST_F(SdlWindowSystemTest, ProgramResizeTakesEffectAtOnceAndIsNotReported) {
    window_->SetClientSize(80, 60);
    EXPECT_EQ(window_->ClientSize(), (gdi::SIZE{80, 60}));
    EXPECT_EQ(window_->Pixels().Bounds(), (gdi::RECT{0, 0, 80, 60}));
    // SDL may queue its own reports of the new size; none of them may come out as Resized, or the
    // program would react to its own change.
    for (const Event& event : Drain()) {
        EXPECT_NE(event.Type, Kind::Resized);
    }
}

TEST_F(SdlWindowSystemTest, ReportedSizeChangeGivesNewPixelsAndOneResized) {
    const std::uint32_t id = Sdl(*window_).Id();
    Drain();
    PushWindowChange(id, SDL_WINDOWEVENT_SIZE_CHANGED, 100, 70);
    // The same size a second time changes nothing, so the two reports must yield a single Resized.
    PushWindowChange(id, SDL_WINDOWEVENT_SIZE_CHANGED, 100, 70);
    const auto events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, Kind::Resized);
    EXPECT_EQ(events[0].Target, window_.get());
    EXPECT_EQ((gdi::SIZE{events[0].Width, events[0].Height}), (gdi::SIZE{100, 70}));
    EXPECT_EQ(window_->Pixels().Bounds(), (gdi::RECT{0, 0, 100, 70}));
}

TEST_F(SdlWindowSystemTest, ExposedCoversTheWholeClientArea) {
    Drain();
    PushWindowChange(Sdl(*window_).Id(), SDL_WINDOWEVENT_EXPOSED);
    const auto event = system_->PollEvent();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->Type, Kind::Exposed);
    // The event holds a position and a size. With the position at 0, 0 these equal the right and
    // bottom edges, so they can be compared as a RECT.
    EXPECT_EQ((gdi::RECT{event->X, event->Y, event->Width, event->Height}),
              (gdi::RECT{0, 0, 64, 48}));
}

TEST_F(SdlWindowSystemTest, QuitAsksTheFirstWindowToClose) {
    // Must stay alive until the event is read, so that there are two windows to choose from. The
    // quit report names no window, and the one created first has to get it.
    const auto second = system_->CreateWindow(wsi::WindowParams{"second", 8, 8, true, ""});
    Drain();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    const auto event = system_->PollEvent();
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->Type, Kind::CloseRequested);
    EXPECT_EQ(event->Target, window_.get());
}

TEST_F(SdlWindowSystemTest, ReportsForDestroyedWindowsAreDropped) {
    // Read before the reset, since the window object is gone afterwards while its id is still
    // needed for the late report.
    const std::uint32_t id = Sdl(*window_).Id();
    window_.reset();
    Drain();
    PushWindowChange(id, SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(system_->PollEvent().has_value());
}

TEST_F(SdlWindowSystemTest, WaitingReturnsNothingNotBeforeTheDeadline) {
    Drain();
    const wsi::Millis deadline = system_->Now() + 30;
    EXPECT_FALSE(system_->WaitEvent(deadline).has_value());
    // Guards against a wait that gives up early, which would make a caller's timers look not yet
    // due.
    EXPECT_GE(system_->Now(), deadline);
}

TEST_F(SdlWindowSystemTest, WaitingDeliversAnEventAlreadyQueued) {
    Drain();
    PushWindowChange(Sdl(*window_).Id(), SDL_WINDOWEVENT_CLOSE);
    const wsi::Millis start = system_->Now();
    // The deadline is 10 seconds away, so a wait that overlooked the queued report would show as a
    // long pause followed by no event.
    const auto event = system_->WaitEvent(start + 10000);
    ASSERT_TRUE(event.has_value());
    EXPECT_EQ(event->Type, Kind::CloseRequested);
}

// The loop looks for input before it paints or fires a timer: a report that comes while the one
// a wait returned is being handled must be there when it looks.
TEST_F(SdlWindowSystemTest, AReportArrivingAfterAWaitIsFoundByTheNextLook) {
    Drain();
    PushWindowChange(Sdl(*window_).Id(), SDL_WINDOWEVENT_CLOSE);
    ASSERT_TRUE(system_->WaitEvent(system_->Now() + 10000).has_value());
    PushWindowChange(Sdl(*window_).Id(), SDL_WINDOWEVENT_CLOSE);
    const auto next = system_->PollEvent();
    ASSERT_TRUE(next.has_value()) << "the queue looked empty with a report in it";
    EXPECT_EQ(next->Type, Kind::CloseRequested);
}

} // namespace
