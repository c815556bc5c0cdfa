#pragma once

// The Wayland backend (wsi/wayland): what it implements and what it leaves out.
//
// Implements:
//  - xdg-shell toplevels, a dialog with its owner as parent; decorations by the compositor
//    where xdg-decoration offers them, else a frame of the window's own (WindowFrame: caption,
//    close button, move, resize from the edges, maximise on a double click, the window menu);
//  - presents into wl_shm buffers, at most one commit per frame the compositor shows;
//  - a background the compositor shows (SetBackground, where it offers wp_viewporter): one
//    pixel of the background colour scaled to the window's size, under a subsurface whose buffers
//    hold only the painted part (WaylandWindow), so a large window costs what is painted in it;
//  - keys through xkbcommon keymaps, in X's keysyms and keycodes; keyboard focus and the
//    toplevel's activated state;
//  - pointer enter, leave, motion and buttons 1 to 3, with cursors from the cursor theme
//    (libwayland-cursor, loaded when a pointer first comes over a window);
//  - the output scale as a whole buffer scale, the resolution 96 ppi times the largest one;
//  - activation of the first window with the launch's token (xdg-activation).
// Leaves out:
//  - pointer frames: each motion and button is an event as it comes, not gathered by
//    wl_pointer.frame; the wheel (axis events) is ignored;
//  - key repeat: repeat_info is ignored and nothing repeats a held key, which gives one press;
//  - a change of scale after a window is made: its buffer scale stays the one it was made
//    with (the cursor follows the new one); fractional scales;
//  - the window icon: SetIcon does nothing, the compositor takes the icon from the desktop
//    entry the app id names;
//  - where a window is on the screen (ScreenOrigin), which Wayland does not tell a client;
//  - exposures: none is ever reported, as a buffer keeps what was put in it; without
//    wp_viewporter the compositor shows no background, and the program paints the whole window;
//  - desktop text settings (the defaults stand), the clipboard, drag and drop, text input
//    methods, touch and tablets.

#include "wsi/EventWait.h"
#include "wsi/TerminationSignals.h"
#include "wsi/WindowSystem.h"
#include "wsi/wayland/WaylandConnection.h"
#include "wsi/wayland/WaylandSeat.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace wsi {

class WaylandWindow;

// The window system on a Wayland compositor. The screen's resolution is 96 ppi times the
// largest output scale, so forms are laid out for the pixels the compositor shows. The wait
// is the backends' one wait (EventWait) on the connection, and a termination signal closes the
// first window: one wake-up per deadline or message, none while nothing comes. Losing the
// compositor ends the process with a message and status 1. The first normal window asks to be
// activated with the token of the program's launch (XDG_ACTIVATION_TOKEN, or DESKTOP_STARTUP_ID
// where only that is set), which lets the compositor raise and focus it and end the launch's
// feedback. Windows must be destroyed before their window system.
class WaylandWindowSystem final : public WindowSystem {
public:
    // Throws DisplayUnavailable when there is no compositor to connect to.
    WaylandWindowSystem();
    ~WaylandWindowSystem() override;
    WaylandWindowSystem(const WaylandWindowSystem&) = delete;
    WaylandWindowSystem& operator=(const WaylandWindowSystem&) = delete;

    std::unique_ptr<Window> CreateWindow(const WindowParams& params) override;
    std::optional<Event> WaitEvent(std::optional<Millis> deadline) override;
    std::optional<Event> PollEvent() override;
    Millis Now() const override { return clock_.Now(); }
    bool AddWatch(DescriptorWatch& watch) override;
    void RemoveWatch(DescriptorWatch& watch) override;
    int PixelsPerInch() const override;
    gdi::SIZE ScreenSize() const override { return connection_.ScreenSize(); }

    // For the backend's windows and seats.
    const WaylandConnection& Connection() const { return connection_; }
    void Register(WaylandWindow& window);
    void Forget(WaylandWindow& window);
    WaylandWindow* WindowOf(const wl_surface* surface) const;
    void Queue(const Event& event);
    void QueueClose(WaylandWindow& window);
    void QueueResize(WaylandWindow& window);
    // FocusGained or FocusLost for `window`.
    void QueueFocus(WaylandWindow& window, bool gained);
    // The window shows for the first time: the first normal one ends the program's launch.
    void Mapped(WaylandWindow& window, WindowRole role);
    // Sends what was asked of the compositor so far.
    void Flush();

private:
    // The first queued report, taken off the queue.
    std::optional<Event> Queued();
    // Dispatches what was read already and sends what is buffered, ready to read; returns
    // whether everything was sent.
    bool PrepareRead();
    // Reads and dispatches what the compositor sent and the socket holds now, without waiting.
    void ReadWaiting();
    // Sleeps until the compositor sends something, a watch is due or the deadline (none: no
    // limit) comes; reads and dispatches what came, then serves the watches that are due.
    // Returns whether a watch was served.
    bool Sleep(std::optional<Millis> deadline);
    void TakeSignals();
    [[noreturn]] void ConnectionLost() const;

    TerminationSignals signals_;
    MonotonicClock clock_;
    EventWait wait_{clock_, &signals_};
    // Made while the connection starts, so before it; given back before it ends.
    std::vector<std::unique_ptr<WaylandSeat>> seats_;
    WaylandConnection connection_;
    std::vector<WaylandWindow*> windows_; // in creation order
    std::deque<Event> queue_;
    std::string launchToken_; // the activation token of a launch not yet ended
    // Whether a sleep has looked at the socket since the last PollEvent, which then need not.
    bool socketJustWatched_ = false;
};

} // namespace wsi
