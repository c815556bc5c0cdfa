#include "atspi/Announcer.h"

#include "atspi/Extents.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"
#include "vcl/forms/TScreen.h"

#include <algorithm>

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

// The form on the screen whose window has the keyboard focus, or null.
const vcl::TForm* ActiveWindowForm() {
    const vcl::TForm* form = vcl::Screen().ActiveForm();
    return form != nullptr && form->IsShown() && form->IsActive() ? form : nullptr;
}

} // namespace

std::vector<vcl::TForm*> ShownForms() {
    std::vector<vcl::TForm*> shown;
    if (vcl::Application != nullptr)
        for (vcl::TForm* form : vcl::Application->Forms())
            if (form->IsShown())
                shown.push_back(form);
    return shown;
}

Announcer::Announcer() {
    if (vcl::Application != nullptr)
        for (const vcl::TForm* form : vcl::Application->Forms()) {
            Remember(*form);
            form->ForEachControl([this](const vcl::TControl& c) { Remember(c); });
        }
    active_ = ActiveWindowForm();
    focused_ = active_ != nullptr ? active_->ActiveControl() : nullptr;
}

void Announcer::Remember(const vcl::TControl& control) {
    Known& known = known_[&control];
    if (const std::optional<vcl::AccessibleText> text = control.AccessibleContent()) {
        known.Characters = text->Characters;
        known.Caret = text->Caret;
    }
    known.Bounds = ExtentsOf(control, CoordType::Window);
}

bool Announcer::FirstSight(const vcl::TControl& control) {
    if (known_.contains(&control))
        return false;
    Remember(control);
    return true;
}

void Announcer::Note(const vcl::TControl& control, vcl::AccessibleChange change) {
    auto [entry, added] = pending_.try_emplace(&control);
    if (added)
        order_.push_back(&control);
    switch (change) {
    case vcl::AccessibleChange::Content:
        entry->second.Content = true;
        break;
    case vcl::AccessibleChange::Bounds:
        entry->second.Bounds = true;
        break;
    case vcl::AccessibleChange::Shown:
        entry->second.Shown = true;
        break;
    }
}

void Announcer::RetellFocus() {
    active_ = nullptr;
    focused_ = nullptr;
    focusMoved_ = true;
}

void Announcer::Forget(const vcl::TControl& control) {
    known_.erase(&control);
    pending_.erase(&control);
    std::erase(order_, &control);
    if (active_ == &control)
        active_ = nullptr;
    if (focused_ == &control)
        focused_ = nullptr;
}

std::vector<AccessibleEvent> Announcer::Collect() {
    std::vector<AccessibleEvent> events;
    for (const vcl::TControl* control : std::exchange(order_, {})) {
        const Pending pending = pending_[control];
        if (pending.Shown) {
            const std::vector<vcl::TForm*> shown = ShownForms();
            const auto at = std::find(shown.begin(), shown.end(), control);
            AccessibleEvent added = Event(Kind::ChildAdded, nullptr);
            added.Child = control;
            added.Offset = int(at - shown.begin());
            events.push_back(added);
            events.push_back(StateEvent(control, "showing", true));
        }
        if (pending.Content)
            CompareContent(*control, events);
        if (pending.Bounds)
            CompareBounds(*control, events);
    }
    pending_.clear();
    if (std::exchange(focusMoved_, false))
        CompareFocus(events);
    return events;
}

void Announcer::CompareContent(const vcl::TControl& control, std::vector<AccessibleEvent>& events) {
    const std::optional<vcl::AccessibleText> text = control.AccessibleContent();
    if (!text || FirstSight(control))
        return;
    Known& known = known_[&control];
    if (text->Characters != known.Characters) {
        if (!known.Characters.empty()) {
            AccessibleEvent removed = Event(Kind::TextRemoved, &control);
            removed.Length = int(known.Characters.size());
            removed.Text = known.Characters;
            events.push_back(removed);
        }
        if (!text->Characters.empty()) {
            AccessibleEvent inserted = Event(Kind::TextInserted, &control);
            inserted.Length = int(text->Characters.size());
            inserted.Text = text->Characters;
            events.push_back(inserted);
        }
        known.Characters = text->Characters;
    }
    if (text->Caret != known.Caret) {
        known.Caret = text->Caret;
        if (text->Caret >= 0) {
            AccessibleEvent moved = Event(Kind::CaretMoved, &control);
            moved.Offset = text->Caret;
            events.push_back(moved);
        }
    }
}

void Announcer::CompareBounds(const vcl::TControl& control, std::vector<AccessibleEvent>& events) {
    if (FirstSight(control))
        return;
    Known& known = known_[&control];
    const gdi::RECT bounds = ExtentsOf(control, CoordType::Window);
    if (bounds == known.Bounds)
        return;
    known.Bounds = bounds;
    AccessibleEvent changed = Event(Kind::BoundsChanged, &control);
    changed.Bounds = ExtentsOf(control, CoordType::Screen);
    events.push_back(changed);
}

void Announcer::CompareFocus(std::vector<AccessibleEvent>& events) {
    const vcl::TForm* active = ActiveWindowForm();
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
    const vcl::TControl* focused = active != nullptr ? active->ActiveControl() : nullptr;
    if (focused == focused_)
        return;
    if (focused_ != nullptr)
        events.push_back(StateEvent(focused_, "focused", false));
    if (focused != nullptr) {
        events.push_back(StateEvent(focused, "focused", true));
        events.push_back(Event(Kind::Focused, focused));
    }
    focused_ = focused;
}

} // namespace atspi
