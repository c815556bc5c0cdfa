#pragma once

#include "wsi/WindowSystem.h"

#include <optional>

namespace wsi {

// A connection of the program's own beside the window system's (a message bus, say) that the
// window system's wait watches as well, so that the program sleeps in one place: the backends'
// one wait (wsi/EventWait) on the window system's descriptors and the watches', until the
// earliest deadline of them all.
// Before every sleep the wait asks the watch what it waits for; when that comes, or the watch's
// deadline passes, the wait calls Ready and then returns to its caller without an event.
class DescriptorWatch {
public:
    virtual ~DescriptorWatch() = default;

    virtual int Descriptor() const = 0;
    // The poll() events to wait for on the descriptor now (POLLIN, POLLOUT, or none).
    virtual short Events() const = 0;
    // When Ready must run even if the descriptor stays quiet, on the window system's clock.
    virtual std::optional<Millis> Deadline() const = 0;
    // The descriptor reported `readyEvents` (poll()'s revents), or 0 when only the deadline came.
    virtual void Ready(short readyEvents) = 0;
};

} // namespace wsi
