#pragma once

#include "wsi/EventWait.h"

#include <algorithm>

namespace wsi {

// The headless clock: it starts at 0 and moves only when it is moved. A wait never sleeps
// toward a deadline on it; the window system moves the clock there instead.
class VirtualClock final : public Clock {
public:
    Millis Now() const override { return now_; }
    timespec Until(Millis) const override { return {}; }

    // Moves the clock to `when`, unless it is there or past it already.
    void MoveTo(Millis when) { now_ = std::max(now_, when); }

private:
    Millis now_ = 0;
};

} // namespace wsi
