/*
 * Runs small scripts against the headless window system to pin down how its virtual clock moves.
 * Each case queues events at given times and then makes a series of calls, checking after each one
 * both the event returned and the time shown. Waiting jumps the clock to the next event or the
 * deadline, whichever is earlier, while polling leaves it alone. The steps of a case share one
 * system, so each starts at the time the one before it left.
 */
#include "wsi/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using wsi::Event;
using wsi::Millis;
using Kind = Event::Kind;

// One call on the window system and what it must give back.
struct Step {
    enum class Call { Wait, Poll, Advance } What;
    // Empty for Poll, and for a Wait without a deadline. Advance must have a value, since the test
    // dereferences it unchecked.
    std::optional<Millis> Argument; // the deadline, or the step for Advance
    std::optional<Kind> Expected;   // the event type returned, or nothing
    Millis ClockAfter;
};

struct ClockCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string Name;
    // Times with the event types due then. They need not be sorted: they are pushed as listed, and
    // the system delivers them by time.
    std::vector<std::pair<Millis, Kind>> Script;
    std::vector<Step> Steps;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const ClockCase& testCase, std::ostream* out) {
    *out << testCase.Name;
}

Step Wait(std::optional<Millis> deadline, std::optional<Kind> expected, Millis clockAfter) {
    return {Step::Call::Wait, deadline, expected, clockAfter};
}

Step Poll(std::optional<Kind> expected, Millis clockAfter) {
    return {Step::Call::Poll, std::nullopt, expected, clockAfter};
}

Step Advance(Millis milliseconds, Millis clockAfter) {
    return {Step::Call::Advance, milliseconds, std::nullopt, clockAfter};
}

// Converts to either optional, so in the table it means no deadline as a first argument of Wait
// and no event as a second.
constexpr std::nullopt_t Nothing = std::nullopt;

wsi::WindowParams MainWindow() {
    wsi::WindowParams params;
    params.Caption = "main";
    params.ClientWidth = 10;
    params.ClientHeight = 10;
    return params;
}

const std::vector<ClockCase> Cases = {
    {"EventDueNowComesFirst",
     {{0, Kind::MouseMove}},
     {Wait(100, Kind::MouseMove, 0), Wait(100, Nothing, 100)}},
    {"ClockJumpsToTheNextEventBeforeTheDeadline",
     {{50, Kind::CloseRequested}},
     {Wait(100, Kind::CloseRequested, 50)}},
    {"DeadlineBeforeTheNextEventReturnsNothing",
     {{200, Kind::CloseRequested}},
     {Wait(100, Nothing, 100), Wait(300, Kind::CloseRequested, 200)}},
    {"EventAtTheDeadlineIsDelivered",
     {{100, Kind::CloseRequested}},
     {Wait(100, Kind::CloseRequested, 100), Wait(100, Nothing, 100)}},
    {"NoDeadlineAndNoScriptReturnsNothingAtOnce", {}, {Wait(Nothing, Nothing, 0)}},
    {"NoDeadlineJumpsToTheNextEvent",
     {{500, Kind::CloseRequested}},
     {Wait(Nothing, Kind::CloseRequested, 500), Wait(Nothing, Nothing, 500)}},
    {"PollNeverMovesTheClock",
     {{50, Kind::CloseRequested}},
     {Poll(Nothing, 0), Wait(10, Nothing, 10), Poll(Nothing, 10)}},
    {"PastDeadlineKeepsTheClock", {}, {Advance(100, 100), Wait(50, Nothing, 100)}},
    {"EventsOfOneTimeKeepScriptOrder",
     {{10, Kind::MouseDown}, {10, Kind::MouseUp}, {5, Kind::MouseMove}},
     {Wait(Nothing, Kind::MouseMove, 5), Wait(Nothing, Kind::MouseDown, 10),
      Wait(Nothing, Kind::MouseUp, 10)}},
    {"AdvanceMakesScriptedEventsDueInTimeOrder",
     {{20, Kind::KeyUp}, {10, Kind::KeyDown}},
     {Advance(50, 50), Poll(Kind::KeyDown, 50), Poll(Kind::KeyUp, 50), Poll(Nothing, 50)}},
};

class HeadlessClockTest : public testing::TestWithParam<ClockCase> {};

TEST_P(HeadlessClockTest, FollowsTheScript) {
    wsi::HeadlessWindowSystem system;
    // The scripted events name no target, so a window has to be open to receive them. It is never
    // shown, which keeps exposure and focus events out of the script.
    const auto window = system.CreateWindow(MainWindow());
    for (const auto& [when, type] : GetParam().Script) {
        Event event;
        event.Type = type;
        system.PushAt(when, event);
    }
    for (std::size_t i = 0; i < GetParam().Steps.size(); ++i) {
        const Step& step = GetParam().Steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // Stays empty for Advance, which returns no event, and so matches that step's empty
        // Expected.
        std::optional<Event> event;
        if (step.What == Step::Call::Wait) {
            event = system.WaitEvent(step.Argument);
        } else if (step.What == Step::Call::Poll) {
            event = system.PollEvent();
        } else {
            system.Advance(*step.Argument);
        }
        // Has to be an ASSERT: it stops the test before an unexpected event leads to dereferencing
        // an empty Expected.
        ASSERT_EQ(event.has_value(), step.Expected.has_value());
        if (event) {
            EXPECT_EQ(event->Type, *step.Expected);
            EXPECT_EQ(event->Target, window.get());
        }
        EXPECT_EQ(system.Now(), step.ClockAfter);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HeadlessClockTest, testing::ValuesIn(Cases),
                         [](const auto& caseInfo) { return caseInfo.param.Name; });

TEST(HeadlessClock, StartsAtZeroAndRefusesToGoBack) {
    wsi::HeadlessWindowSystem system;
    EXPECT_EQ(system.Now(), 0);
    EXPECT_THROW(system.Advance(-1), std::invalid_argument);
    // The refused step must leave the time untouched.
    EXPECT_EQ(system.Now(), 0);
}

} // namespace
