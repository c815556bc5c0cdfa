#include "atspi/BusWatch.h"

#include "wsi/WindowSystem.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <poll.h>

namespace atspi {
namespace {

std::uint64_t MonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1'000'000 + std::uint64_t(now.tv_nsec) / 1000;
}

std::optional<wsi::Millis> Earlier(std::optional<wsi::Millis> a, std::optional<wsi::Millis> b) {
    if (!a || !b)
        return a ? a : b;
    return std::min(*a, *b);
}

} // namespace

BusWatch::BusWatch(const SdBus& sd, sd_bus* bus, const wsi::WindowSystem& clock,
                   std::function<void()> lost, std::function<bool()> mayRead)
    : sd_(sd), bus_(bus), clock_(clock), lost_(std::move(lost)), mayRead_(std::move(mayRead)) {}

bool BusWatch::Backlogged() const {
    std::uint64_t queued = 0;
    return sd_.sd_bus_get_n_queued_write(bus_, &queued) >= 0 && queued >= OutgoingBound;
}

int BusWatch::Descriptor() const {
    return sd_.sd_bus_get_fd(bus_);
}

short BusWatch::Events() const {
    const int events = failed_ ? 0 : sd_.sd_bus_get_events(bus_);
    if (events <= 0)
        return 0;
    return short(Reading() ? events : events & POLLOUT);
}

std::optional<wsi::Millis> BusWatch::Deadline() const {
    if (failed_)
        return std::nullopt;
    // While not reading, sd-bus's own timeouts wait too: a service now could not act on them.
    if (!Reading())
        return giveUpAt_;
    return Earlier(giveUpAt_, more_ ? clock_.Now() : BusDeadline());
}

std::optional<wsi::Millis> BusWatch::BusDeadline() const {
    std::uint64_t due = 0;
    if (sd_.sd_bus_get_timeout(bus_, &due) < 0 || due == std::numeric_limits<std::uint64_t>::max())
        return std::nullopt;
    // sd-bus counts in microseconds of the monotonic clock; round up, so that on waking it is due.
    const std::uint64_t now = MonotonicMicroseconds();
    const std::uint64_t ahead = due > now ? (due - now + 999) / 1000 : 0;
    return clock_.Now() + wsi::Millis(ahead);
}

void BusWatch::Ready(short readyEvents) {
    if (failed_)
        return;
    if (giveUpAt_ && clock_.Now() >= *giveUpAt_) {
        Fail();
        return;
    }
    // Held back, the connection still sends when it can and learns that it ended, reading at
    // most one more message.
    const bool writableOrEnded = (readyEvents & (POLLOUT | POLLHUP | POLLERR)) != 0;
    const int share = Reading() ? Share : (writableOrEnded ? 1 : 0);
    int processed = 0;
    for (int handled = 0; handled < share; ++handled) {
        processed = sd_.sd_bus_process(bus_, nullptr);
        if (processed <= 0 || !Reading())
            break;
    }
    more_ = processed > 0;
    if (processed < 0)
        Fail();
}

void BusWatch::Fail() {
    failed_ = true;
    lost_();
}

} // namespace atspi
