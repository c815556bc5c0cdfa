#pragma once

// The headless backend (wsi/headless), for tests only: what it implements and leaves out.
//
// Implements:
//  - windows as records in memory: what the program drew, what it presented (the screen a
//    test reads), caption, icon, background and the place on the screen a test gives;
//  - scripted input at times of a virtual clock, the keyboard focus moved as a window manager
//    moves it, resizes, close requests and keymap changes;
//  - real descriptor watches, served in the same wait as the script.
// Leaves out:
//  - any display: nothing is shown, and a wait moves the virtual clock instead of sleeping;
//  - termination signals: SIGTERM and SIGINT do not become a close request;
//  - exposures but the whole client area at a window's first show;
//  - key details (keysym, keycode) a script does not give.

#include "wsi/EventWait.h"
#include "wsi/WindowSystem.h"
#include "wsi/headless/EventSchedule.h"
#include "wsi/headless/HeadlessOptions.h"
#include "wsi/headless/HeadlessWindowRecord.h"
#include "wsi/headless/VirtualClock.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace wsi {

// A window system in memory, for tests of the whole program: scripted input, a clock that moves
// only when a test or a wait moves it, and a record of every window.
//
// The clock starts at 0. Waiting never sleeps: with nothing due, the clock jumps to the next
// scripted event or to the deadline, whichever is earlier. A script event without a target goes
// to the window that has the focus when it is delivered: the open window shown last (a dialog
// over its owner, say), else the first open one; events for windows the program has destroyed
// are dropped. Showing a hidden window reports it Exposed (whole client
// area) ahead of any scripted input. Windows must be destroyed before their window system.
//
// The keyboard focus moves as a window manager moves it: a window shown gets it (the one that
// had it is told FocusLost, then the new one FocusGained, ahead of scripted input), and when the
// window that has it goes, the open window shown last gets it. Scripted focus reports
// (LoseFocus, GainFocus) are delivered as they are and move nothing.
//
// Watched descriptors are real: a wait serves those that are ready without moving the clock,
// moves the clock to a watch's deadline as to a scripted event, and sleeps on the watched
// descriptors only when nothing is scripted and no deadline is given. It is the native backends'
// wait (EventWait), on a VirtualClock, which lets no time pass toward a deadline.
class HeadlessWindowSystem final : public WindowSystem {
public:
    explicit HeadlessWindowSystem(HeadlessOptions options = {});
    HeadlessWindowSystem(const HeadlessWindowSystem&) = delete;
    HeadlessWindowSystem& operator=(const HeadlessWindowSystem&) = delete;

    std::unique_ptr<Window> CreateWindow(const WindowParams& params) override;
    std::optional<Event> WaitEvent(std::optional<Millis> deadline) override;
    std::optional<Event> PollEvent() override;
    Millis Now() const override { return clock_.Now(); }
    bool AddWatch(DescriptorWatch& watch) override;
    void RemoveWatch(DescriptorWatch& watch) override { wait_.Watches().Remove(watch); }
    int PixelsPerInch() const override { return options_.PixelsPerInch; }
    gdi::DesktopTextSettings TextSettings() const override { return textSettings_; }
    // What TextSettings() reports from now on; nothing unless set.
    void SetTextSettings(const gdi::DesktopTextSettings& settings) { textSettings_ = settings; }
    gdi::SIZE ScreenSize() const override;

    // Scripted input. Push delivers now, PushAt when the clock reaches `when`. A target must be
    // a window of this system (std::invalid_argument otherwise).
    void Push(const Event& event);
    void PushAt(Millis when, const Event& event);
    // People-like input, delivered now, to `window` or else the first open window.
    void MouseMove(int x, int y, HeadlessWindowRecord* window = nullptr);
    void Click(int x, int y, MouseButton button = MouseButton::Left,
               HeadlessWindowRecord* window = nullptr);
    void PressKey(Key key, std::uint16_t shift = 0, HeadlessWindowRecord* window = nullptr);
    void Close(HeadlessWindowRecord* window = nullptr);
    // Another window takes the keyboard focus: FocusLost, delivered now. Keys held stay held;
    // a test scripts their release (KeyUp) where the window system it mimics reports it.
    void LoseFocus(HeadlessWindowRecord* window = nullptr);
    // The window gets the keyboard focus back: FocusGained, delivered now.
    void GainFocus(HeadlessWindowRecord* window = nullptr);
    // The keyboard's mapping changes while the window has the focus: KeymapChanged, now.
    void ChangeKeymap(HeadlessWindowRecord* window = nullptr);
    // A user resize: Resized is queued, and the window takes the new size and new pixels when
    // it is delivered; a resize to the size the window has then is not reported. Throws
    // std::logic_error when there is no open window.
    void Resize(int width, int height, HeadlessWindowRecord* window = nullptr);
    // Moves the clock forward; a negative step is std::invalid_argument.
    void Advance(Millis milliseconds);

    // Every window created, in creation order, open or not.
    std::vector<HeadlessWindowRecord*> Windows() const;
    // The record behind a window object of this system, or null.
    HeadlessWindowRecord* Find(const Window* handle) const;

    // Called by the window objects this system hands out.
    void ShowWindow(HeadlessWindowRecord& window);
    void WindowClosed(HeadlessWindowRecord& window);

private:
    std::optional<Event> TakeDue();
    HeadlessWindowRecord* FirstOpenWindow() const;
    // Where input without a target goes: the open window shown last, else the first open one.
    HeadlessWindowRecord* ActiveWindow() const;
    void Script(Millis when, Event event, HeadlessWindowRecord* window);
    // Gives `window` the keyboard focus, telling the window that had it, ahead of the script.
    void MoveFocus(HeadlessWindowRecord* window);

    HeadlessOptions options_;
    gdi::DesktopTextSettings textSettings_;
    VirtualClock clock_;
    EventWait wait_{clock_, nullptr};
    std::vector<std::unique_ptr<HeadlessWindowRecord>> windows_;
    int showCount_ = 0;
    HeadlessWindowRecord* focused_ = nullptr;
    EventSchedule schedule_;
};

} // namespace wsi
