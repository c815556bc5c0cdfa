// The backends' one wait, on the real clock, with real descriptors and signals.
#include "wsi/EventWait.h"

#include "support/PipeWatch.h"
#include "wsi/TerminationSignals.h"
#include "wsi/headless/VirtualClock.h"

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>
#include <vector>

namespace {

using wsi::EventWait;
using wsi::Millis;

// A pipe standing for a display connection: readable once the test writes to it.
class FakeConnection {
public:
    FakeConnection() { EXPECT_EQ(pipe(ends_), 0); }
    ~FakeConnection() {
        close(ends_[0]);
        close(ends_[1]);
    }
    FakeConnection(const FakeConnection&) = delete;
    FakeConnection& operator=(const FakeConnection&) = delete;

    int Descriptor() const { return ends_[0]; }
    void Send() { ASSERT_EQ(write(ends_[1], "x", 1), 1); }

private:
    int ends_[2] = {-1, -1};
};

// Deadlines ahead of the clock by whole and by no milliseconds, and behind it: the wait never
// ends before the clock has reached the deadline, however the milliseconds were rounded.
TEST(EventWait, EndsWithTheClockAtTheDeadlineNeverBefore) {
    const wsi::MonotonicClock clock;
    EventWait wait(clock, nullptr);
    FakeConnection connection;
    for (const Millis ahead : {-5, 0, 1, 2, 3, 7, 20}) {
        const Millis deadline = clock.Now() + ahead;
        const EventWait::Wake wake = wait.Sleep(connection.Descriptor(), POLLIN, deadline);
        EXPECT_GE(clock.Now(), deadline) << ahead << " ms ahead";
        EXPECT_EQ(wake.Connection, 0) << ahead << " ms ahead";
        EXPECT_EQ(wake.Deadline, deadline) << ahead << " ms ahead";
        EXPECT_FALSE(wait.ServeWatches());
    }
}

TEST(EventWait, TheConnectionEndsTheWaitAndTheWatchesAreServedOnlyWhenAsked) {
    const wsi::MonotonicClock clock;
    EventWait wait(clock, nullptr);
    FakeConnection connection;
    PipeWatch watch;
    wait.Watches().Add(watch);
    connection.Send();
    watch.Write();

    const EventWait::Wake wake = wait.Sleep(connection.Descriptor(), POLLIN, std::nullopt);
    EXPECT_EQ(wake.Connection, POLLIN);
    EXPECT_FALSE(wake.Deadline.has_value());
    EXPECT_TRUE(watch.Served.empty()) << "the backend reads its connection first";
    EXPECT_TRUE(wait.ServeWatches());
    EXPECT_EQ(watch.Served, std::vector<short>{POLLIN});

    watch.Due = clock.Now() + 10;
    const EventWait::Wake due = wait.Sleep(-1, 0, clock.Now() + 10'000);
    EXPECT_EQ(due.Deadline, watch.Due) << "a watch's earlier deadline";
    EXPECT_GE(clock.Now(), *watch.Due);
    EXPECT_TRUE(wait.ServeWatches());
    EXPECT_EQ(watch.Served, (std::vector<short>{POLLIN, 0}));
    wait.Watches().Remove(watch);
}

TEST(EventWait, ATerminationSignalEndsTheWaitWithItsRequestForTheBackend) {
    const wsi::MonotonicClock clock;
    wsi::TerminationSignals signals;
    EventWait wait(clock, &signals);
    FakeConnection connection;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        ASSERT_EQ(kill(getpid(), signal), 0);
        const EventWait::Wake wake = wait.Sleep(connection.Descriptor(), POLLIN, std::nullopt);
        EXPECT_EQ(wake.Connection, 0) << signal;
        EXPECT_TRUE(signals.TakeRequest()) << signal;
    }
}

// A signal whose handler the wait knows nothing of (a timer's, say) interrupts it: it ends with
// nothing ready, for the caller to look again, and the process goes on.
TEST(EventWait, AnInterruptionEndsTheWaitWithNothingReady) {
    struct sigaction alarm {};
    struct sigaction previous {};
    alarm.sa_handler = [](int) {};
    sigemptyset(&alarm.sa_mask);
    ASSERT_EQ(sigaction(SIGALRM, &alarm, &previous), 0);
    // Every 20 ms, so that one comes while the wait sleeps however late it starts.
    const itimerval every20ms{{0, 20'000}, {0, 20'000}};
    ASSERT_EQ(setitimer(ITIMER_REAL, &every20ms, nullptr), 0);

    const wsi::MonotonicClock clock;
    EventWait wait(clock, nullptr);
    FakeConnection connection;
    const EventWait::Wake wake = wait.Sleep(connection.Descriptor(), POLLIN, std::nullopt);
    EXPECT_EQ(wake.Connection, 0);
    EXPECT_FALSE(wait.ServeWatches());
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
    sigaction(SIGALRM, &previous, nullptr);
}

// With fewer descriptors allowed than it watches, ppoll() refuses (EINVAL): the program could never
// hear its display again, and ends as on a lost one, whichever backend waits.
TEST(EventWaitDeathTest, AWaitThatCannotBeMadeEndsTheProgramAsALostDisplayDoes) {
    const auto waitWithOneDescriptorAllowed = [] {
        const wsi::MonotonicClock clock;
        wsi::TerminationSignals signals;
        EventWait wait(clock, &signals);
        FakeConnection connection;
        const rlimit one{1, 1};
        setrlimit(RLIMIT_NOFILE, &one);
        wait.Sleep(connection.Descriptor(), POLLIN, std::nullopt);
    };
    EXPECT_EXIT(waitWithOneDescriptorAllowed(), testing::ExitedWithCode(1),
                ": cannot wait for the display: Invalid argument\n");
}

// Nothing to look at: with a deadline on the virtual clock no time passes, and with none nothing
// could end the wait.
TEST(EventWait, WithNothingToLookAtItReturnsAtOnce) {
    const wsi::VirtualClock clock;
    EventWait wait(clock, nullptr);
    for (const std::optional<Millis> deadline :
         {std::optional<Millis>(300), std::optional<Millis>()}) {
        const EventWait::Wake wake = wait.Sleep(-1, 0, deadline);
        EXPECT_EQ(wake.Deadline, deadline);
        EXPECT_EQ(clock.Now(), 0);
        EXPECT_FALSE(wait.ServeWatches());
    }
}

} // namespace
