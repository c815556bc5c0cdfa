#pragma once

#include "wsi/Event.h"
#include "wsi/WindowSystem.h"

#include <deque>
#include <map>
#include <optional>

namespace wsi {

class HeadlessWindowRecord;

// Events waiting for the clock, handed out in the order they fall due; events of the same time
// keep the order they were added in. Window-state reports the system makes itself go first.
class EventSchedule {
public:
    struct Entry {
        Event Report;
        // Null: the first window created that is still open when the event is delivered.
        HeadlessWindowRecord* Recipient = nullptr;
    };

    void Add(Millis when, const Event& event, HeadlessWindowRecord* recipient);
    // An entry due before anything the script holds.
    void AddFirst(const Event& event, HeadlessWindowRecord& recipient);

    std::optional<Entry> TakeDue(Millis now);
    // When the next scripted entry falls due, if there is one.
    std::optional<Millis> NextTime() const;

private:
    std::deque<Entry> first_;
    std::multimap<Millis, Entry> scripted_;
};

} // namespace wsi
