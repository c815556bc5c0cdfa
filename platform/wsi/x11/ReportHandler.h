#pragma once

#include "wsi/Event.h"
#include "wsi/x11/Atoms.h"
#include "wsi/x11/Keyboard.h"

#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace wsi {

class X11Window;

namespace x11 {

// Acts on the server's reports for the program's windows and turns those the program hears of
// into window-system events. Every input event carries the modifiers and buttons held once it
// has happened: a press of Shift or of a button counts itself.
class ReportHandler {
public:
    // `windows` is the window system's list of the program's windows, which outlives the
    // handler and is read at every report.
    ReportHandler(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms,
                  Keyboard& keyboard, const std::vector<X11Window*>& windows);

    // Acts on one report and returns the event it means for the program: nothing for reports
    // the program does not use and for windows it does not have. On the way it answers the
    // window manager's pings, notes the time of each press on its window (_NET_WM_USER_TIME),
    // gives a window the size the server reports, which resizes its surface (a resize is an
    // event only when the size changed), and takes a new keyboard mapping. A window of the
    // program's destroyed by someone else ends the process with a message and status 1, as a
    // lost connection does.
    std::optional<Event> Handle(const xcb_generic_event_t& report);

private:
    // A key or pointer report for one of the program's windows, where the pointer is in it
    // and with what is held.
    template <typename Report>
    std::optional<Event> Input(const Report& report, Event::Kind kind);
    std::optional<Event> Key(const xcb_key_press_event_t& report, bool press);
    std::optional<Event> Button(const xcb_button_press_event_t& report, bool press);
    // A press is the user's latest action in the window: _NET_WM_USER_TIME.
    void NoteUserTime(xcb_window_t window, xcb_timestamp_t time);
    std::optional<Event> Motion(const xcb_motion_notify_event_t& report);
    std::optional<Event> Leave(const xcb_leave_notify_event_t& report);
    // FocusGained or FocusLost; the two reports have one layout.
    std::optional<Event> Focus(const xcb_focus_in_event_t& report, Event::Kind kind);
    std::optional<Event> Expose(const xcb_expose_event_t& report);
    std::optional<Event> Configure(const xcb_configure_notify_event_t& report);
    std::optional<Event> ClientMessage(const xcb_client_message_event_t& report);
    std::optional<Event> MappingChanged(xcb_mapping_notify_event_t report);
    void Destroyed(const xcb_destroy_notify_event_t& report);
    std::uint16_t Held(std::uint16_t state);
    Event For(xcb_window_t window, Event::Kind kind) const;

    xcb_connection_t* connection_;
    xcb_window_t root_;
    const Atoms& atoms_;
    Keyboard& keyboard_;
    const std::vector<X11Window*>& windows_;
    xcb_window_t keyWindow_ = XCB_WINDOW_NONE; // where the last key was pressed or released
};

} // namespace x11
} // namespace wsi
