/*
 * Puts the program to sleep in one ppoll over the window system's connection, a termination signal
 * descriptor and the watches' descriptors. Sleep builds the descriptor list afresh and leaves the
 * results in it. ServeWatches reads them from there, so it belongs after one Sleep and before the
 * next.
 */
#include "wsi/EventWait.h"

#include "wsi/LostConnection.h"
#include "wsi/TerminationSignals.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace wsi {

namespace {

constexpr std::int64_t NanosecondsPerMilli = 1'000'000;
constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;

std::int64_t MonotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * NanosecondsPerSecond + now.tv_nsec;
}

bool IsZero(const timespec& span) {
    return span.tv_sec == 0 && span.tv_nsec == 0;
}

} // namespace

Millis MonotonicClock::Now() const {
    return MonotonicNanoseconds() / NanosecondsPerMilli;
}

timespec MonotonicClock::Until(Millis deadline) const {
    // Counting in nanoseconds makes the sleep last until Now reaches the deadline: at 5.4 ms with
    // a deadline of 7 it waits 1.6 ms. A passed deadline gives zero, as ppoll refuses a negative
    // time.
    const std::int64_t remaining =
        std::max<std::int64_t>(0, deadline * NanosecondsPerMilli - MonotonicNanoseconds());
    return {time_t(remaining / NanosecondsPerSecond), long(remaining % NanosecondsPerSecond)};
}

EventWait::EventWait(const Clock& clock, const TerminationSignals* signals)
    : clock_(clock), signals_(signals) {}

EventWait::Wake EventWait::Sleep(int connection, short events, std::optional<Millis> deadline) {
    // ppoll ignores an entry with a negative descriptor, so -1 fills the second slot when there
    // are no signals.
    const int signalled = signals_ != nullptr ? signals_->WakeDescriptor() : -1;
    descriptors_.assign({{connection, events, 0}, {signalled, POLLIN, 0}});
    Wake wake{0, deadline};
    firstWatch_ = watches_.Prepare(descriptors_, wake.Deadline);
    const timespec timeout = wake.Deadline ? clock_.Until(*wake.Deadline) : timespec{};
    // With no descriptor and no deadline, ppoll would have nothing to wait for and could block for
    // good.
    if (!AnyDescriptor() && (!wake.Deadline || IsZero(timeout)))
        return wake;
    if (ppoll(descriptors_.data(), descriptors_.size(), wake.Deadline ? &timeout : nullptr,
              nullptr) < 0) {
        if (errno != EINTR)
            EndForDisplayFailure(std::string("cannot wait for the display: ") +
                                 std::strerror(errno));
        // After a failed ppoll the results cannot be relied on; cleared, an interruption counts as
        // a wake with nothing ready.
        for (pollfd& descriptor : descriptors_)
            descriptor.revents = 0;
    }
    wake.Connection = descriptors_[0].revents;
    return wake;
}

bool EventWait::ServeWatches() {
    return watches_.Serve(descriptors_, firstWatch_, clock_.Now());
}

bool EventWait::AnyDescriptor() const {
    return std::any_of(descriptors_.begin(), descriptors_.end(),
                       [](const pollfd& descriptor) { return descriptor.fd >= 0; });
}

} // namespace wsi
