/*
 * Checks how descriptor watches share a wait with scripted events and the virtual clock. A wait
 * first hands out an event that is already due, then serves ready descriptors, and otherwise moves
 * the clock to the nearest of the next event, a watch's deadline and the caller's. Serving a watch
 * ends the wait without an event, so the tests look at the watch's own record to see what
 * happened. Watches are local objects and are removed from the system before they go.
 */
#include "support/PipeWatch.h"
#include "wsi/DescriptorWatch.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <vector>

namespace {

using wsi::Millis;

wsi::Event Move() {
    wsi::Event event;
    event.Type = wsi::Event::Kind::MouseMove;
    return event;
}

TEST(HeadlessWatch, AReadyDescriptorIsServedWithoutMovingTheClockAfterWhatIsDueNow) {
    wsi::HeadlessWindowSystem screen;
    auto window = screen.CreateWindow({});
    PipeWatch watch;
    ASSERT_TRUE(screen.AddWatch(watch));
    screen.Push(Move());
    watch.Write();

    // The event and the pipe are both ready, and the event wins. The pipe is served by the second
    // wait, which returns empty at time 0 instead of running on to 500.
    EXPECT_TRUE(screen.WaitEvent(500).has_value());
    EXPECT_TRUE(watch.Served.empty());
    EXPECT_FALSE(screen.WaitEvent(500).has_value());
    EXPECT_EQ(watch.Served, std::vector<short>{POLLIN});
    EXPECT_EQ(screen.Now(), 0);
    screen.RemoveWatch(watch);
}

TEST(HeadlessWatch, TheClockMovesToAWatchsDeadlineAndNotPastTheCallers) {
    wsi::HeadlessWindowSystem screen;
    PipeWatch watch;
    watch.Due = 300;
    screen.AddWatch(watch);

    EXPECT_FALSE(screen.WaitEvent(200).has_value());
    EXPECT_EQ(screen.Now(), 200);
    EXPECT_TRUE(watch.Served.empty());

    EXPECT_FALSE(screen.WaitEvent(std::nullopt).has_value());
    EXPECT_EQ(screen.Now(), 300);
    // A watch reached by its deadline is served with 0 for the events, which tells it apart from a
    // readable descriptor.
    EXPECT_EQ(watch.Served, std::vector<short>{0});
    screen.RemoveWatch(watch);
}

TEST(HeadlessWatch, AScriptedEventBeforeAWatchsDeadlineComesFirst) {
    wsi::HeadlessWindowSystem screen;
    auto window = screen.CreateWindow({});
    PipeWatch watch;
    watch.Due = 300;
    screen.AddWatch(watch);
    screen.PushAt(100, Move());

    EXPECT_TRUE(screen.WaitEvent(std::nullopt).has_value());
    EXPECT_EQ(screen.Now(), 100);
    EXPECT_TRUE(watch.Served.empty());
    screen.RemoveWatch(watch);
}

TEST(HeadlessWatch, WithNothingScriptedAndNoDeadlineTheWaitSleepsOnTheDescriptors) {
    wsi::HeadlessWindowSystem screen;
    // A real timer 20 ms ahead stands for a message that arrives while the program sleeps.
    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    ASSERT_GE(timer, 0);
    // The first pair is the interval, zero for a timer that fires once; the second is the delay,
    // 20,000,000 ns.
    const itimerspec in20ms{{0, 0}, {0, 20'000'000}};
    ASSERT_EQ(timerfd_settime(timer, 0, &in20ms, nullptr), 0);
    struct TimerWatch final : wsi::DescriptorWatch {
        int Fd;
        int Served = 0;
        explicit TimerWatch(int fd) : Fd(fd) {}
        int Descriptor() const override { return Fd; }
        short Events() const override { return POLLIN; }
        std::optional<Millis> Deadline() const override { return std::nullopt; }
        // Only counts. The expiry is not read, so the descriptor stays readable, which does no
        // harm as the test waits just once.
        void Ready(short) override { ++Served; }
    } watch(timer);
    screen.AddWatch(watch);

    EXPECT_FALSE(screen.WaitEvent(std::nullopt).has_value());
    EXPECT_EQ(watch.Served, 1);
    // The sleep took real time, but the virtual clock does not follow it.
    EXPECT_EQ(screen.Now(), 0);
    screen.RemoveWatch(watch);
    close(timer);
}

TEST(HeadlessWatch, AWatchRemovedByAnotherIsNotServedAndAnAddedOneWaitsForTheNextWait) {
    wsi::HeadlessWindowSystem screen;
    PipeWatch first, second, added;
    screen.AddWatch(first);
    screen.AddWatch(second);
    // Changes the set of watches while it is being served. This relies on first being served
    // before second, in the order they were added.
    first.OnReady = [&] {
        screen.RemoveWatch(second);
        screen.AddWatch(added);
    };
    first.Write();
    second.Write();
    added.Write();

    // All three pipes are readable, yet this wait serves first alone: second is gone by its turn,
    // and added joined too late.
    EXPECT_FALSE(screen.WaitEvent(100).has_value());
    EXPECT_EQ(first.Served.size(), 1U);
    EXPECT_TRUE(second.Served.empty());
    EXPECT_TRUE(added.Served.empty());

    EXPECT_FALSE(screen.WaitEvent(100).has_value());
    EXPECT_EQ(added.Served.size(), 1U);
    screen.RemoveWatch(first);
    screen.RemoveWatch(added);
}

TEST(HeadlessWatch, WithoutWatchesNothingCanComeAndTheWaitReturnsAtOnce) {
    wsi::HeadlessWindowSystem screen;
    PipeWatch watch;
    screen.AddWatch(watch);
    screen.RemoveWatch(watch);
    watch.Write();

    // The pipe holds a byte, but a removed watch is no longer looked at. With no deadline either,
    // sleeping here would never end.
    EXPECT_FALSE(screen.WaitEvent(std::nullopt).has_value());
    EXPECT_TRUE(watch.Served.empty());
}

TEST(HeadlessWatch, AWindowsScreenOriginIsWhereATestPutIt) {
    wsi::HeadlessWindowSystem screen;
    auto window = screen.CreateWindow({});
    EXPECT_EQ(window->ScreenOrigin(), gdi::POINT{});
    // The origin is set on the system's record of the window, and the program's side reads it back
    // through the window itself.
    screen.Windows().front()->SetScreenOrigin({40, 30});
    EXPECT_EQ(window->ScreenOrigin(), (gdi::POINT{40, 30}));
}

} // namespace
