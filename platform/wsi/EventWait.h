#pragma once

#include "wsi/WatchList.h"
#include "wsi/WindowSystem.h"

#include <ctime>
#include <optional>
#include <poll.h>
#include <vector>

namespace wsi {

class TerminationSignals;

// The clock a window system's deadlines are on.
class Clock {
public:
    virtual ~Clock() = default;

    virtual Millis Now() const = 0;
    // How long a wait may sleep to end with the clock at `deadline`: never less, and none when
    // the deadline has passed.
    virtual timespec Until(Millis deadline) const = 0;
};

// The clock of the native backends: CLOCK_MONOTONIC, which neither jumps nor goes back. A wait
// is timed to the nanosecond, so that the clock has reached the deadline when it wakes.
class MonotonicClock final : public Clock {
public:
    Millis Now() const override;
    timespec Until(Millis deadline) const override;
};

// The one wait of every backend: one ppoll() on the connection's descriptor, on the pipe the
// termination signals write to and on the watched descriptors, until a deadline or the earliest
// watch's on the backend's clock. A signal that interrupts it (EINTR) ends it early with nothing
// ready, and the caller looks again, everywhere; the signals themselves are the backend's to take
// (TerminationSignals::TakeRequest). A wait that cannot be made (no memory, too many descriptors)
// ends the process as a lost display does: the program could never hear its display again.
class EventWait {
public:
    // What a sleep found.
    struct Wake {
        short Connection = 0;           // the connection's poll() revents
        std::optional<Millis> Deadline; // the one slept toward: the caller's or an earlier watch's
    };

    // `signals` may be null: nothing then ends the wait for them.
    EventWait(const Clock& clock, const TerminationSignals* signals);

    WatchList& Watches() { return watches_; }

    // Sleeps until `connection` (a descriptor, or -1 for none) reports one of `events`, a watched
    // descriptor is ready, a termination signal comes or the clock reaches `deadline` (none: no
    // limit) or a watch's. With nothing to look at and no deadline nothing could end it, and it
    // returns at once.
    Wake Sleep(int connection, short events, std::optional<Millis> deadline);
    // Serves the watches the last sleep found ready, or whose deadline has come, once the
    // caller is done with its connection; returns whether any was served.
    bool ServeWatches();

private:
    // Whether the set holds a descriptor that poll() looks at.
    bool AnyDescriptor() const;

    const Clock& clock_;
    const TerminationSignals* signals_;
    WatchList watches_;
    std::vector<pollfd> descriptors_; // of the last sleep, kept for the next one
    std::size_t firstWatch_ = 0;
};

} // namespace wsi
