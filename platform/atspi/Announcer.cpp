/*
 * Turns noted changes of controls into the events assistive technology is told, by comparing how a
 * control is now with the snapshot kept from last time. Note only queues a control; Collect later
 * empties the queue, compares or re-records each entry, and then follows the active window and the
 * focus. Snapshots, queue and focus all refer to controls by plain pointer, so a control that goes
 * away has to be passed to Forget before the next Collect.
 */
#include "atspi/Announcer.h"

#include "atspi/Extents.h"
#include "vcl/forms/TForm.h"

#include <algorithm>
#include <cstddef>

namespace atspi {
namespace {

using Kind = AccessibleEvent::Kind;

AccessibleEvent Event(Kind type, const vcl::TControl* source) {
    AccessibleEvent event;
    event.Type = type;
    event.Source = source;
    return event;
}

AccessibleEvent StateEvent(const vcl::TControl* source, std::string state, bool on) {
    AccessibleEvent event = Event(Kind::StateChanged, source);
    event.State = std::move(state);
    event.On = on;
    return event;
}

AccessibleEvent PropertyEvent(Kind type, const vcl::TControl* source,
                              const vcl::UnicodeString& value) {
    AccessibleEvent event = Event(type, source);
    event.Text = vcl::Utf16ToUtf32(value);
    return event;
}

// The index is a position among the parent's children, or among the shown forms when the parent is
// null.
AccessibleEvent ChildEvent(Kind type, const vcl::TControl* parent, const vcl::TControl* child,
                           std::ptrdiff_t index) {
    AccessibleEvent event = Event(type, parent);
    event.Child = child;
    event.Offset = int(index);
    return event;
}

// The active window and the focus are followed on their own (CompareFocus), in the order a reader
// needs them, not as states of the controls that changed.
bool FollowedApart(vcl::AccessibleState state) {
    return state == vcl::AccessibleState::Active || state == vcl::AccessibleState::Focused;
}

} // namespace

// Records what exists at the start as already known, so the first Collect tells only what changed
// since and does not present the current window and focus as new.
Announcer::Announcer(const BridgeHost& host) : host_(host) {
    for (const vcl::TForm* form : host_.Forms()) {
        Remember(*form);
        form->ForEachControl([this](const vcl::TControl& c) { Remember(c); });
    }
    active_ = host_.ActiveWindowForm();
    focused_ = active_ != nullptr ? active_->ActiveControl() : nullptr;
}

void Announcer::Remember(const vcl::TControl& control) {
    known_[&control] = SnapshotOf(control);
}

// Keeps one entry per control, in the order of first notice, however often it changes. Once an
// entry is marked as shown it stays so: Shown followed by another change is still handled as a
// window that came.
void Announcer::Note(const vcl::TControl& control, vcl::AccessibleChange change) {
    const bool shown = change == vcl::AccessibleChange::Shown;
    const auto noted =
        std::find_if(pending_.begin(), pending_.end(),
                     [&control](const auto& entry) { return entry.first == &control; });
    if (noted == pending_.end())
        pending_.emplace_back(&control, shown);
    else
        noted->second = noted->second || shown;
}

// Forgetting both makes the next Collect see the current window and focus as new and tell them
// again, with no event for losing the old ones.
void Announcer::RetellFocus() {
    active_ = nullptr;
    focused_ = nullptr;
    focusMoved_ = true;
}

// Dropping the snapshot matters as well as the queue entry: a new control created at the same
// address would otherwise be compared with the old one's state.
void Announcer::Forget(const vcl::TControl& control) {
    known_.erase(&control);
    std::erase_if(pending_, [&control](const auto& entry) { return entry.first == &control; });
    // Cleared without an event, so CompareFocus later sends nothing that names a control already
    // gone.
    if (active_ == &control)
        active_ = nullptr;
    if (focused_ == &control)
        focused_ = nullptr;
}

std::vector<AccessibleEvent> Announcer::Collect() {
    std::vector<AccessibleEvent> events;
    // The queue is emptied before the loop starts, so a change noted while it runs goes into a
    // fresh list for the next Collect and does not disturb this iteration.
    for (const auto& [control, shown] : std::exchange(pending_, {})) {
        if (shown) {
            const std::vector<const vcl::TForm*> forms = ShownForms(host_);
            const auto at = std::find(forms.begin(), forms.end(), control);
            events.push_back(ChildEvent(Kind::ChildAdded, nullptr, control, at - forms.begin()));
            events.push_back(StateEvent(control, "showing", true));
            // What a window shows when it comes is told by its activation, not as changes.
            Remember(*control);
            continue;
        }
        Compare(*control, events);
    }
    // Comes after the queued changes, so a window is added before it is told to be active. The
    // flag is cleared as it is read.
    if (std::exchange(focusMoved_, false))
        CompareFocus(events);
    return events;
}

void Announcer::Compare(const vcl::TControl& control, std::vector<AccessibleEvent>& events) {
    Snapshot now = SnapshotOf(control);
    // A control seen for the first time has nothing to be compared with; its state is stored and
    // no event is sent.
    const auto [entry, firstSight] = known_.try_emplace(&control, now);
    if (firstSight)
        return;
    Snapshot& known = entry->second;
    if (now.Name != known.Name)
        events.push_back(PropertyEvent(Kind::NameChanged, &control, now.Name));
    if (now.Description != known.Description)
        events.push_back(PropertyEvent(Kind::DescriptionChanged, &control, now.Description));
    for (const auto& [state, on] : ChangedStates(known.States, now.States))
        if (!FollowedApart(state))
            events.push_back(StateEvent(&control, StateName(state), on));
    // Both comparisons read the old snapshot, so they have to run before it is replaced at the
    // end.
    CompareText(control, known, now, events);
    CompareChildren(control, known, now, events);
    if (now.Bounds != known.Bounds) {
        AccessibleEvent changed = Event(Kind::BoundsChanged, &control);
        // The snapshot's bounds only show that something moved; the event carries the extents in
        // screen coordinates, worked out afresh.
        changed.Bounds = ExtentsOf(control, CoordType::Screen);
        events.push_back(changed);
    }
    known = std::move(now);
}

// Removals are told first, with positions in the old list, then additions with positions in the
// new one. From A, B, C to A, C, D it tells B removed at 1 and D added at 2. A mere change of
// order tells nothing.
void Announcer::CompareChildren(const vcl::TControl& control, const Snapshot& known,
                                const Snapshot& now, std::vector<AccessibleEvent>& events) {
    for (std::size_t i = 0; i < known.Children.size(); ++i)
        if (std::find(now.Children.begin(), now.Children.end(), known.Children[i]) ==
            now.Children.end())
            events.push_back(ChildEvent(Kind::ChildRemoved, &control, known.Children[i], i));
    for (std::size_t i = 0; i < now.Children.size(); ++i)
        if (std::find(known.Children.begin(), known.Children.end(), now.Children[i]) ==
            known.Children.end())
            events.push_back(ChildEvent(Kind::ChildAdded, &control, now.Children[i], i));
}

// Any difference is told as the whole old text removed and the whole new one inserted, both at
// offset 0. From "cat" to "cats" that is 3 characters removed and 4 inserted; an empty side is
// left out.
void Announcer::CompareText(const vcl::TControl& control, const Snapshot& known,
                            const Snapshot& now, std::vector<AccessibleEvent>& events) {
    if (now.Characters != known.Characters) {
        if (!known.Characters.empty()) {
            AccessibleEvent removed = Event(Kind::TextRemoved, &control);
            removed.Length = int(known.Characters.size());
            removed.Text = known.Characters;
            events.push_back(removed);
        }
        if (!now.Characters.empty()) {
            AccessibleEvent inserted = Event(Kind::TextInserted, &control);
            inserted.Length = int(now.Characters.size());
            inserted.Text = now.Characters;
            events.push_back(inserted);
        }
    }
    // A negative caret means there is no position to tell, so a caret that disappears sends no
    // event.
    if (now.Caret != known.Caret && now.Caret >= 0) {
        AccessibleEvent moved = Event(Kind::CaretMoved, &control);
        moved.Offset = now.Caret;
        events.push_back(moved);
    }
}

// The old window is left before the new one is entered, and the focus follows only after that.
// Each side is skipped when null, as when no window of the program is active.
void Announcer::CompareFocus(std::vector<AccessibleEvent>& events) {
    const vcl::TForm* active = host_.ActiveWindowForm();
    if (active != active_) {
        if (active_ != nullptr) {
            events.push_back(Event(Kind::Deactivated, active_));
            events.push_back(StateEvent(active_, "active", false));
        }
        if (active != nullptr) {
            events.push_back(Event(Kind::Activated, active));
            events.push_back(StateEvent(active, "active", true));
        }
        active_ = active;
    }
    // With no active window there is no focus either, so the control that had it is told to have
    // lost it.
    const vcl::TControl* focused = active != nullptr ? active->ActiveControl() : nullptr;
    if (focused == focused_)
        return;
    if (focused_ != nullptr)
        events.push_back(StateEvent(focused_, "focused", false));
    if (focused != nullptr) {
        // The gain is told twice, as a state change and as an event of its own, while the loss
        // above is a state change only.
        events.push_back(StateEvent(focused, "focused", true));
        events.push_back(Event(Kind::Focused, focused));
    }
    focused_ = focused;
}

} // namespace atspi
