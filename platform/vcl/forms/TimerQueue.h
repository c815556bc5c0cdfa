#pragma once

#include "wsi/WindowSystem.h"

#include <optional>
#include <vector>

namespace vcl {

class TTimer;

// The running timers and when each is due next. A timer ticks on a fixed grid of its period
// from when it was started; a timer that is late ticks once and then waits for the next point
// of its grid, so missed periods are coalesced into that one tick.
class TimerQueue {
public:
    void Start(TTimer& timer, wsi::Millis now, int interval);
    void Stop(TTimer& timer);

    std::optional<wsi::Millis> NextDue() const;
    // The timer due earliest at `now`, already moved on to its next grid point; null if none is
    // due.
    TTimer* TakeDue(wsi::Millis now);

private:
    struct Entry {
        TTimer* Timer;
        wsi::Millis Due;
        int Interval;
    };
    std::vector<Entry> entries_;
};

} // namespace vcl
