#include "wsi/headless/EventSchedule.h"

namespace wsi {

void EventSchedule::Add(Millis when, const Event& event, HeadlessWindowRecord* recipient) {
    // A multimap puts a new key after the equal ones already there, which keeps script order.
    scripted_.emplace(when, Entry{event, recipient});
}

void EventSchedule::AddFirst(const Event& event, HeadlessWindowRecord& recipient) {
    first_.push_back(Entry{event, &recipient});
}

std::optional<EventSchedule::Entry> EventSchedule::TakeDue(Millis now) {
    if (!first_.empty()) {
        Entry entry = first_.front();
        first_.pop_front();
        return entry;
    }
    if (scripted_.empty() || scripted_.begin()->first > now)
        return std::nullopt;
    Entry entry = scripted_.begin()->second;
    scripted_.erase(scripted_.begin());
    return entry;
}

std::optional<Millis> EventSchedule::NextTime() const {
    if (scripted_.empty())
        return std::nullopt;
    return scripted_.begin()->first;
}

} // namespace wsi
