/*
 * Keeps at most one entry per timer in an unsorted list and searches it for the earliest due time
 * whenever asked.
 */
#include "vcl/forms/TimerQueue.h"

#include <algorithm>

namespace vcl {

void TimerQueue::Start(TTimer& timer, wsi::Millis now, int interval) {
    Stop(timer);
    entries_.push_back({&timer, now + interval, interval});
}

void TimerQueue::Stop(TTimer& timer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.Timer == &timer; });
}

std::optional<wsi::Millis> TimerQueue::NextDue() const {
    if (entries_.empty())
        return std::nullopt;
    return std::min_element(entries_.begin(), entries_.end(),
                            [](const Entry& a, const Entry& b) { return a.Due < b.Due; })
        ->Due;
}

TTimer* TimerQueue::TakeDue(wsi::Millis now) {
    auto due = std::min_element(entries_.begin(), entries_.end(),
                                [](const Entry& a, const Entry& b) { return a.Due < b.Due; });
    if (due == entries_.end() || due->Due > now)
        return nullptr;
    // Counts whole periods missed, then steps past them: due at 1000 with interval 100 and taken
    // at 1250, missed is 2 and the next due time is 1300. The interval must not be 0, which TTimer
    // ensures by queuing only positive ones.
    const wsi::Millis missed = (now - due->Due) / due->Interval;
    due->Due += (missed + 1) * due->Interval;
    return due->Timer;
}

} // namespace vcl
