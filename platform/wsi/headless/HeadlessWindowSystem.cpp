/*
 * Runs the window system on records in memory and a virtual clock. The scripting calls end in
 * Script, which queues an event with its recipient record in schedule_, while ShowWindow and
 * WindowClosed queue Exposed and focus reports ahead of the script. PollEvent and WaitEvent both
 * take events out through TakeDue, which picks the recipient, applies a resize and fills in the
 * target. WaitEvent also moves the clock when nothing is due. The window objects report back
 * through ShowWindow and WindowClosed, which keep focused_ current.
 */
#include "wsi/headless/HeadlessWindowSystem.h"

#include "wsi/headless/HeadlessWindow.h"

#include <algorithm>
#include <stdexcept>

namespace wsi {

namespace {

// An empty time means no limit, so the other one wins; two empty times give an empty result, which
// lets the wait sleep without a deadline.
std::optional<Millis> Earliest(std::optional<Millis> a, std::optional<Millis> b) {
    if (!a || !b)
        return a ? a : b;
    return std::min(*a, *b);
}

Event MakeEvent(Event::Kind type) {
    Event event;
    event.Type = type;
    return event;
}

} // namespace

HeadlessWindowSystem::HeadlessWindowSystem(HeadlessOptions options) : options_(options) {}

std::unique_ptr<Window> HeadlessWindowSystem::CreateWindow(const WindowParams& params) {
    // Each record is allocated on its own, so its address survives growth of windows_; the window
    // object, the schedule and focused_ all refer to records by address.
    auto& window = *windows_.emplace_back(std::make_unique<HeadlessWindowRecord>(params));
    return std::make_unique<HeadlessWindow>(*this, window);
}

// Each round delivers what is due or moves the clock to the next time of interest. With a deadline
// of 100 and an event at 40, the clock goes to 40 and the next round takes the event. If its
// window is gone, the event is dropped and the wait goes on to 100, then returns nothing.
std::optional<Event> HeadlessWindowSystem::WaitEvent(std::optional<Millis> deadline) {
    for (;;) {
        if (auto event = TakeDue())
            return event;
        const std::optional<Millis> next = schedule_.NextTime();
        const EventWait::Wake wake = wait_.Sleep(-1, 0, Earliest(deadline, next));
        // ServeWatches is called first, so ready watches are served even when no deadline exists.
        // A served watch ends the wait without an event, which gives the caller a turn.
        if (wait_.ServeWatches() || !wake.Deadline) {
            // Without a deadline, nothing scripted and no watch served, nothing can ever come.
            return std::nullopt;
        }
        // Nothing comes before the earliest deadline: the caller's, a watch's or the script's.
        clock_.MoveTo(*wake.Deadline);
        // An event due exactly at the deadline still wins: with both at 100, the loop goes round
        // once more and TakeDue delivers it.
        if (deadline && Now() >= *deadline && !(next && *next <= Now()))
            return std::nullopt;
    }
}

bool HeadlessWindowSystem::AddWatch(DescriptorWatch& watch) {
    wait_.Watches().Add(watch);
    return true;
}

std::optional<Event> HeadlessWindowSystem::PollEvent() {
    return TakeDue();
}

gdi::SIZE HeadlessWindowSystem::ScreenSize() const {
    return {options_.ScreenWidth, options_.ScreenHeight};
}

void HeadlessWindowSystem::Push(const Event& event) {
    PushAt(Now(), event);
}

void HeadlessWindowSystem::PushAt(Millis when, const Event& event) {
    HeadlessWindowRecord* window = nullptr;
    if (event.Target) {
        // The handle is turned into its record now, while it is valid. If the window is destroyed
        // before `when`, the record remains and TakeDue can see that it is closed. A null target
        // stays null and is settled on delivery.
        window = Find(event.Target);
        if (!window)
            throw std::invalid_argument("the event's target is not a window of this system");
    }
    Script(when, event, window);
}

void HeadlessWindowSystem::MouseMove(int x, int y, HeadlessWindowRecord* window) {
    Event move = MakeEvent(Event::Kind::MouseMove);
    move.X = x;
    move.Y = y;
    Script(Now(), move, window);
}

void HeadlessWindowSystem::Click(int x, int y, MouseButton button, HeadlessWindowRecord* window) {
    Event press = MakeEvent(Event::Kind::MouseDown);
    press.X = x;
    press.Y = y;
    press.Button = button;
    // The press counts its own button as held and the release does not.
    press.Shift = ButtonFlag(button);
    Event release = press;
    release.Type = Event::Kind::MouseUp;
    release.Shift = 0;
    Script(Now(), press, window);
    Script(Now(), release, window);
}

void HeadlessWindowSystem::PressKey(Key key, std::uint16_t shift, HeadlessWindowRecord* window) {
    Event press = MakeEvent(Event::Kind::KeyDown);
    press.KeyCode = key;
    press.Shift = shift;
    Event release = press;
    release.Type = Event::Kind::KeyUp;
    Script(Now(), press, window);
    Script(Now(), release, window);
}

void HeadlessWindowSystem::Close(HeadlessWindowRecord* window) {
    Script(Now(), MakeEvent(Event::Kind::CloseRequested), window);
}

void HeadlessWindowSystem::LoseFocus(HeadlessWindowRecord* window) {
    Script(Now(), MakeEvent(Event::Kind::FocusLost), window);
}

void HeadlessWindowSystem::GainFocus(HeadlessWindowRecord* window) {
    Script(Now(), MakeEvent(Event::Kind::FocusGained), window);
}

void HeadlessWindowSystem::ChangeKeymap(HeadlessWindowRecord* window) {
    Script(Now(), MakeEvent(Event::Kind::KeymapChanged), window);
}

void HeadlessWindowSystem::Resize(int width, int height, HeadlessWindowRecord* window) {
    // Unlike the other input calls, a resize without a window settles on the first open one now,
    // not on delivery, so that a missing window can be reported to the caller at once.
    HeadlessWindowRecord* target = window ? window : FirstOpenWindow();
    if (!target || !target->IsOpen())
        throw std::logic_error("there is no open window to resize");
    Event resized = MakeEvent(Event::Kind::Resized);
    resized.Width = std::max(width, 0);
    resized.Height = std::max(height, 0);
    Script(Now(), resized, target);
}

void HeadlessWindowSystem::Advance(Millis milliseconds) {
    if (milliseconds < 0)
        throw std::invalid_argument("the clock cannot go back");
    // Only the clock moves; events that become due stay queued until the next PollEvent or
    // WaitEvent.
    clock_.MoveTo(Now() + milliseconds);
}

std::vector<HeadlessWindowRecord*> HeadlessWindowSystem::Windows() const {
    std::vector<HeadlessWindowRecord*> windows;
    for (const auto& window : windows_)
        windows.push_back(window.get());
    return windows;
}

HeadlessWindowRecord* HeadlessWindowSystem::Find(const Window* handle) const {
    for (const auto& window : windows_) {
        // A destroyed window's record has a null handle, so without the null check a null argument
        // would match it.
        if (handle && window->Handle() == handle)
            return window.get();
    }
    return nullptr;
}

void HeadlessWindowSystem::ShowWindow(HeadlessWindowRecord& window) {
    // The count rises even if the window was already shown, so orders can skip numbers but still
    // increase. The first is 1, which leaves 0 for hidden windows.
    if (!window.Show(++showCount_))
        return;
    Event exposed = MakeEvent(Event::Kind::Exposed);
    exposed.Width = window.ClientSize().cx;
    exposed.Height = window.ClientSize().cy;
    schedule_.AddFirst(exposed, window);
    MoveFocus(&window);
}

// The record must already be detached from its window object; otherwise ActiveWindow could choose
// the closing window again.
void HeadlessWindowSystem::WindowClosed(HeadlessWindowRecord& window) {
    if (focused_ != &window)
        return;
    focused_ = nullptr;
    HeadlessWindowRecord* next = ActiveWindow();
    // ActiveWindow falls back to an open window that was never shown, and such a window must not
    // get the focus.
    MoveFocus(next != nullptr && next->IsShown() ? next : nullptr);
}

void HeadlessWindowSystem::MoveFocus(HeadlessWindowRecord* window) {
    if (window == focused_)
        return;
    // A window that has been destroyed is not told that it lost the focus.
    if (focused_ != nullptr && focused_->IsOpen())
        schedule_.AddFirst(MakeEvent(Event::Kind::FocusLost), *focused_);
    focused_ = window;
    if (window != nullptr)
        schedule_.AddFirst(MakeEvent(Event::Kind::FocusGained), *window);
}

std::optional<Event> HeadlessWindowSystem::TakeDue() {
    while (auto entry = schedule_.TakeDue(Now())) {
        // An event without a recipient goes to the window that is active now, not the one that was
        // active when it was scripted.
        HeadlessWindowRecord* window = entry->Recipient ? entry->Recipient : ActiveWindow();
        if (!window || !window->IsOpen())
            continue;
        const Event& report = entry->Report;
        if (report.Type == Event::Kind::Resized) {
            // As on a real display, the pixels change when the size is reported, so whatever
            // came before still meets the old ones; a size that is no change is not reported.
            if (window->ClientSize() == gdi::SIZE{report.Width, report.Height})
                continue;
            window->SetClientSize(report.Width, report.Height);
        }
        entry->Report.Target = window->Handle();
        return entry->Report;
    }
    return std::nullopt;
}

HeadlessWindowRecord* HeadlessWindowSystem::ActiveWindow() const {
    HeadlessWindowRecord* active = nullptr;
    for (const auto& window : windows_) {
        // With windows shown as 1, 2 and 3 and the third closed, the second is chosen.
        if (window->IsOpen() && window->ShownOrder() > 0 &&
            (!active || window->ShownOrder() > active->ShownOrder()))
            active = window.get();
    }
    return active ? active : FirstOpenWindow();
}

HeadlessWindowRecord* HeadlessWindowSystem::FirstOpenWindow() const {
    const auto open = std::find_if(windows_.begin(), windows_.end(),
                                   [](const auto& window) { return window->IsOpen(); });
    return open == windows_.end() ? nullptr : open->get();
}

void HeadlessWindowSystem::Script(Millis when, Event event, HeadlessWindowRecord* window) {
    // The recipient travels as a record; TakeDue sets the target from that record's current
    // handle.
    event.Target = nullptr;
    schedule_.Add(when, event, window);
}

} // namespace wsi
