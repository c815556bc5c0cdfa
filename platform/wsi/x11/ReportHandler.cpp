#include "wsi/x11/ReportHandler.h"

#include "wsi/LostConnection.h"
#include "wsi/x11/X11Window.h"

#include <algorithm>

namespace wsi::x11 {

namespace {

// Reports that the X server generates; the top bit only says that a client sent it.
constexpr std::uint8_t KindMask = 0x7F;

// The program's buttons; the wheel and extra buttons (4 and up) mean nothing to it.
std::optional<MouseButton> ButtonOf(xcb_button_t button) {
    switch (button) {
    case XCB_BUTTON_INDEX_1:
        return MouseButton::Left;
    case XCB_BUTTON_INDEX_2:
        return MouseButton::Middle;
    case XCB_BUTTON_INDEX_3:
        return MouseButton::Right;
    default:
        return std::nullopt;
    }
}

// What is held once the key or button whose flag is `own` has gone down or up: a press counts
// itself, a release no longer does.
std::uint16_t AfterChange(std::uint16_t held, std::uint16_t own, bool press) {
    return std::uint16_t(press ? held | own : held & ~own);
}

std::uint16_t ButtonsIn(std::uint16_t state) {
    std::uint16_t flags = 0;
    if (state & XCB_BUTTON_MASK_1)
        flags |= LeftButtonDown;
    if (state & XCB_BUTTON_MASK_2)
        flags |= MiddleButtonDown;
    if (state & XCB_BUTTON_MASK_3)
        flags |= RightButtonDown;
    return flags;
}

} // namespace

ReportHandler::ReportHandler(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms,
                             Keyboard& keyboard, const std::vector<X11Window*>& windows)
    : connection_(connection), root_(root), atoms_(atoms), keyboard_(keyboard), windows_(windows) {}

std::optional<Event> ReportHandler::Handle(const xcb_generic_event_t& report) {
    const void* any = &report;
    switch (report.response_type & KindMask) {
    case XCB_KEY_PRESS:
        return Key(*static_cast<const xcb_key_press_event_t*>(any), true);
    case XCB_KEY_RELEASE:
        return Key(*static_cast<const xcb_key_release_event_t*>(any), false);
    case XCB_BUTTON_PRESS:
        return Button(*static_cast<const xcb_button_press_event_t*>(any), true);
    case XCB_BUTTON_RELEASE:
        return Button(*static_cast<const xcb_button_release_event_t*>(any), false);
    case XCB_MOTION_NOTIFY:
        return Motion(*static_cast<const xcb_motion_notify_event_t*>(any));
    case XCB_LEAVE_NOTIFY:
        return Leave(*static_cast<const xcb_leave_notify_event_t*>(any));
    case XCB_FOCUS_IN:
        return Focus(*static_cast<const xcb_focus_in_event_t*>(any), Event::Kind::FocusGained);
    case XCB_FOCUS_OUT:
        return Focus(*static_cast<const xcb_focus_out_event_t*>(any), Event::Kind::FocusLost);
    case XCB_EXPOSE:
        return Expose(*static_cast<const xcb_expose_event_t*>(any));
    case XCB_CONFIGURE_NOTIFY:
        return Configure(*static_cast<const xcb_configure_notify_event_t*>(any));
    case XCB_CLIENT_MESSAGE:
        return ClientMessage(*static_cast<const xcb_client_message_event_t*>(any));
    case XCB_DESTROY_NOTIFY:
        Destroyed(*static_cast<const xcb_destroy_notify_event_t*>(any));
        return std::nullopt;
    case XCB_MAPPING_NOTIFY:
        return MappingChanged(*static_cast<const xcb_mapping_notify_event_t*>(any));
    default:
        return std::nullopt;
    }
}

template <typename Report>
std::optional<Event> ReportHandler::Input(const Report& report, Event::Kind kind) {
    Event event = For(report.event, kind);
    if (event.Target == nullptr)
        return std::nullopt;
    event.X = report.event_x;
    event.Y = report.event_y;
    event.Shift = Held(report.state);
    return event;
}

std::optional<Event> ReportHandler::Key(const xcb_key_press_event_t& report, bool press) {
    std::optional<Event> event = Input(report, press ? Event::Kind::KeyDown : Event::Kind::KeyUp);
    if (event) {
        if (press)
            NoteUserTime(report.event, report.time);
        keyWindow_ = report.event;
        event->KeyCode = keyboard_.KeyOf(report.detail);
        event->Shift = AfterChange(event->Shift, keyboard_.FlagOf(report.detail), press);
        event->Detail = {keyboard_.SymbolOf(report.detail, report.state), report.detail,
                         report.state, report.time};
    }
    return event;
}

std::optional<Event> ReportHandler::Button(const xcb_button_press_event_t& report, bool press) {
    const std::optional<MouseButton> button = ButtonOf(report.detail);
    if (!button)
        return std::nullopt;
    std::optional<Event> event =
        Input(report, press ? Event::Kind::MouseDown : Event::Kind::MouseUp);
    if (event) {
        if (press)
            NoteUserTime(report.event, report.time);
        event->Button = *button;
        event->Shift = AfterChange(event->Shift, ButtonFlag(*button), press);
    }
    return event;
}

void ReportHandler::NoteUserTime(xcb_window_t window, xcb_timestamp_t time) {
    // The window manager compares it with the time of a newer window's launch to decide
    // whether that window may take the focus from this one.
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atoms_.NetWmUserTime,
                        XCB_ATOM_CARDINAL, 32, 1, &time);
}

std::optional<Event> ReportHandler::Motion(const xcb_motion_notify_event_t& report) {
    return Input(report, Event::Kind::MouseMove);
}

std::optional<Event> ReportHandler::Leave(const xcb_leave_notify_event_t& report) {
    // The pointer going into a child window stays within this one.
    if (report.detail == XCB_NOTIFY_DETAIL_INFERIOR)
        return std::nullopt;
    return Input(report, Event::Kind::MouseLeave);
}

std::optional<Event> ReportHandler::Focus(const xcb_focus_in_event_t& report, Event::Kind kind) {
    // Grabs move a pseudo-focus that the window gets back when they end; focus passing within
    // the window, or following the pointer where no window has it, neither comes nor goes.
    const bool real =
        report.mode == XCB_NOTIFY_MODE_NORMAL || report.mode == XCB_NOTIFY_MODE_WHILE_GRABBED;
    const bool across =
        report.detail != XCB_NOTIFY_DETAIL_INFERIOR && report.detail != XCB_NOTIFY_DETAIL_POINTER;
    Event event = For(report.event, kind);
    if (event.Target == nullptr || !real || !across)
        return std::nullopt;
    return event;
}

std::optional<Event> ReportHandler::Expose(const xcb_expose_event_t& report) {
    Event event = For(report.window, Event::Kind::Exposed);
    if (event.Target == nullptr)
        return std::nullopt;
    event.X = report.x;
    event.Y = report.y;
    event.Width = report.width;
    event.Height = report.height;
    return event;
}

std::optional<Event> ReportHandler::Configure(const xcb_configure_notify_event_t& report) {
    Event event = For(report.window, Event::Kind::Resized);
    auto* window = static_cast<X11Window*>(event.Target);
    if (window == nullptr || report.event != report.window ||
        !window->AdoptClientSize(report.width, report.height))
        return std::nullopt;
    event.Width = window->ClientSize().cx;
    event.Height = window->ClientSize().cy;
    return event;
}

std::optional<Event> ReportHandler::ClientMessage(const xcb_client_message_event_t& report) {
    if (report.type != atoms_.WmProtocols || report.format != 32)
        return std::nullopt;
    const xcb_atom_t protocol = report.data.data32[0];
    if (protocol == atoms_.NetWmPing) {
        // The answer goes to the root window, where the window manager listens.
        xcb_client_message_event_t answer = report;
        answer.response_type = XCB_CLIENT_MESSAGE;
        answer.window = root_;
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&answer));
        xcb_flush(connection_);
        return std::nullopt;
    }
    Event event = For(report.window, Event::Kind::CloseRequested);
    if (protocol != atoms_.WmDeleteWindow || event.Target == nullptr)
        return std::nullopt;
    return event;
}

std::optional<Event> ReportHandler::MappingChanged(xcb_mapping_notify_event_t report) {
    keyboard_.MappingChanged(report);
    if (report.request != XCB_MAPPING_KEYBOARD && report.request != XCB_MAPPING_MODIFIER)
        return std::nullopt;
    // Keys go to the window with the focus, so a key still held was pressed in the window the
    // last key went to.
    Event event = For(keyWindow_, Event::Kind::KeymapChanged);
    if (event.Target == nullptr)
        return std::nullopt;
    return event;
}

void ReportHandler::Destroyed(const xcb_destroy_notify_event_t& report) {
    // The program forgets a window before it destroys it, so one still known went by another
    // client's hand, or with a frame a window manager destroyed: no form can go on without it.
    if (For(report.window, Event::Kind::CloseRequested).Target != nullptr)
        EndForDisplayFailure("another client destroyed the program's window");
}

std::uint16_t ReportHandler::Held(std::uint16_t state) {
    return std::uint16_t(keyboard_.Modifiers(state) | ButtonsIn(state));
}

Event ReportHandler::For(xcb_window_t window, Event::Kind kind) const {
    Event event;
    event.Type = kind;
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [&](const X11Window* w) { return w->Id() == window; });
    event.Target = found != windows_.end() ? *found : nullptr;
    return event;
}

} // namespace wsi::x11
