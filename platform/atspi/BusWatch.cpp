#include "atspi/BusWatch.h"

#include "wsi/WindowSystem.h"

#include <cstdint>
#include <ctime>
#include <limits>

namespace atspi {
namespace {

std::uint64_t MonotonicMicroseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::uint64_t(now.tv_sec) * 1'000'000 + std::uint64_t(now.tv_nsec) / 1000;
}

} // namespace

BusWatch::BusWatch(const SdBus& sd, sd_bus* bus, const wsi::WindowSystem& clock,
                   std::function<void()> lost)
    : sd_(sd), bus_(bus), clock_(clock), lost_(std::move(lost)) {}

int BusWatch::Descriptor() const {
    return sd_.sd_bus_get_fd(bus_);
}

short BusWatch::Events() const {
    const int events = failed_ ? 0 : sd_.sd_bus_get_events(bus_);
    return events > 0 ? short(events) : 0;
}

std::optional<wsi::Millis> BusWatch::Deadline() const {
    std::uint64_t due = 0;
    if (failed_ || sd_.sd_bus_get_timeout(bus_, &due) < 0 ||
        due == std::numeric_limits<std::uint64_t>::max())
        return std::nullopt;
    // sd-bus counts in microseconds of the monotonic clock; round up, so that on waking it is due.
    const std::uint64_t now = MonotonicMicroseconds();
    const std::uint64_t ahead = due > now ? (due - now + 999) / 1000 : 0;
    return clock_.Now() + wsi::Millis(ahead);
}

void BusWatch::Ready(short) {
    if (failed_)
        return;
    int processed = 0;
    while ((processed = sd_.sd_bus_process(bus_, nullptr)) > 0) {
    }
    if (processed < 0) {
        failed_ = true;
        lost_();
    }
}

} // namespace atspi
