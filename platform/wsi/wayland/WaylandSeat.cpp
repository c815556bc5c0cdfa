/*
 * Turns what the compositor reports for one seat into queued window-system events. Listeners with
 * this object as user data forward each Wayland event to a private method, which updates the
 * focus, position, button and keymap state and then queues an Event for the focused window.
 * Capabilities creates and drops the pointer and keyboard as the seat gains and loses them.
 * Pointer input over a window's own frame goes to that window instead of the queue. The focus
 * pointers do not own their windows, so Forget must be called before a window goes.
 */
#include "wsi/wayland/WaylandSeat.h"

#include "wsi/wayland/WaylandWindow.h"
#include "wsi/wayland/WaylandWindowSystem.h"

#include <linux/input-event-codes.h>
#include <optional>

namespace wsi {

namespace {

// Buttons other than these three yield nothing, and PointerButton then drops the event.
std::optional<MouseButton> ButtonOf(std::uint32_t button) {
    switch (button) {
    case BTN_LEFT:
        return MouseButton::Left;
    case BTN_RIGHT:
        return MouseButton::Right;
    case BTN_MIDDLE:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

// `self` is the user data given to each add_listener call here, which is `this`.
WaylandSeat& SeatOf(void* self) {
    return *static_cast<WaylandSeat*>(self);
}

} // namespace

WaylandSeat::WaylandSeat(WaylandWindowSystem& system, wl_seat* seat)
    : system_(system), seat_(seat) {
    // libwayland keeps the address of the listener rather than a copy, so it has to be static. An
    // unwanted event still needs an empty handler, because libwayland aborts on a null entry.
    static constexpr wl_seat_listener listener{
        .capabilities = [](void* self, wl_seat*,
                           std::uint32_t capabilities) { SeatOf(self).Capabilities(capabilities); },
        .name = [](void*, wl_seat*, const char*) {},
    };
    wl_seat_add_listener(seat_.get(), &listener, this);
}

// The devices came from the seat and are given back before it; seat_ itself goes with the members.
WaylandSeat::~WaylandSeat() {
    cursor_.reset();
    keyboard_.reset();
    pointer_.reset();
}

// Clears the focus without queueing a leave or focus loss, as such an event would name a window
// that is about to vanish. A leave that arrives later finds no focus and queues nothing.
void WaylandSeat::Forget(const WaylandWindow& window) {
    if (pointerFocus_ == &window)
        pointerFocus_ = nullptr;
    if (keyboardFocus_ == &window)
        keyboardFocus_ = nullptr;
}

// The compositor sends the full set of capabilities each time, not the difference. Comparing it
// with the devices held makes a repeated set harmless: only a gained capability creates a device
// and only a lost one drops it.
void WaylandSeat::Capabilities(std::uint32_t capabilities) {
    const bool pointer = capabilities & WL_SEAT_CAPABILITY_POINTER;
    if (pointer && !pointer_) {
        pointer_.reset(wl_seat_get_pointer(seat_.get()));
        static constexpr wl_pointer_listener listener{
            .enter = [](void* self, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                        wl_fixed_t x,
                        wl_fixed_t y) { SeatOf(self).PointerEnter(serial, surface, x, y); },
            .leave = [](void* self, wl_pointer*, std::uint32_t,
                        wl_surface*) { SeatOf(self).PointerLeave(); },
            .motion = [](void* self, wl_pointer*, std::uint32_t, wl_fixed_t x,
                         wl_fixed_t y) { SeatOf(self).PointerMotion(x, y); },
            .button =
                [](void* self, wl_pointer*, std::uint32_t serial, std::uint32_t time,
                   std::uint32_t button, std::uint32_t state) {
                    SeatOf(self).PointerButton(serial, time, button, state);
                },
            .axis = [](void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {},
            .frame = [](void*, wl_pointer*) {},
            .axis_source = [](void*, wl_pointer*, std::uint32_t) {},
            .axis_stop = [](void*, wl_pointer*, std::uint32_t, std::uint32_t) {},
            .axis_discrete = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
            .axis_value120 = [](void*, wl_pointer*, std::uint32_t, std::int32_t) {},
        };
        wl_pointer_add_listener(pointer_.get(), &listener, this);
    } else if (!pointer && pointer_) {
        // Once the pointer is released no leave event can reach its listener, so the window is
        // told here first.
        PointerLeave();
        pointer_.reset();
    }
    const bool keyboard = capabilities & WL_SEAT_CAPABILITY_KEYBOARD;
    if (keyboard && !keyboard_) {
        keyboard_.reset(wl_seat_get_keyboard(seat_.get()));
        static constexpr wl_keyboard_listener listener{
            .keymap =
                [](void* self, wl_keyboard*, std::uint32_t format, std::int32_t descriptor,
                   std::uint32_t size) {
                    // A size of 0 marks a format that cannot be read as an XKB keymap; the
                    // descriptor is handed on either way.
                    SeatOf(self).KeymapChanged(
                        descriptor, format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 ? size : 0);
                },
            .enter = [](void* self, wl_keyboard*, std::uint32_t, wl_surface* surface,
                        wl_array*) { SeatOf(self).KeyboardEnter(surface); },
            .leave = [](void* self, wl_keyboard*, std::uint32_t,
                        wl_surface*) { SeatOf(self).KeyboardLeave(); },
            .key = [](void* self, wl_keyboard*, std::uint32_t, std::uint32_t time,
                      std::uint32_t key,
                      std::uint32_t state) { SeatOf(self).KeyboardKey(key, state, time); },
            .modifiers =
                [](void* self, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                   std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
                    // Queues nothing by itself: the new modifiers show up in the Shift of later
                    // events.
                    SeatOf(self).keyboardMap_.UpdateModifiers(depressed, latched, locked, group);
                },
            .repeat_info = [](void*, wl_keyboard*, std::int32_t, std::int32_t) {},
        };
        wl_keyboard_add_listener(keyboard_.get(), &listener, this);
    } else if (!keyboard && keyboard_) {
        // As with the pointer, the focus loss is queued while the focused window is still known.
        KeyboardLeave();
        keyboard_.reset();
    }
}

// The surface may belong to no window, which leaves the focus null and makes the calls below queue
// and show nothing. Focus, frame flag and serial are set first because QueueMouse and UpdateCursor
// read them.
void WaylandSeat::PointerEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                               wl_fixed_t y) {
    pointerFocus_ = system_.WindowOf(surface);
    pointerOnFrame_ = pointerFocus_ && pointerFocus_->IsFrame(surface);
    enterSerial_ = serial;
    // Entering carries a position of its own, and no motion need follow while the pointer rests,
    // so it counts as a move.
    QueueMouse(Event::Kind::MouseMove, x, y);
    UpdateCursor();
}

void WaylandSeat::PointerLeave() {
    // Over the frame the program was never told of the pointer, so it gets no leave for it.
    if (pointerFocus_ && !pointerOnFrame_) {
        Event leave;
        leave.Type = Event::Kind::MouseLeave;
        leave.Target = pointerFocus_;
        leave.Shift = Shift();
        system_.Queue(leave);
    }
    pointerFocus_ = nullptr;
}

void WaylandSeat::PointerMotion(wl_fixed_t x, wl_fixed_t y) {
    // Stores the position as well, which UpdateCursor needs for finding the frame's edge.
    QueueMouse(Event::Kind::MouseMove, x, y);
    // Over the frame the shape follows the edge; anywhere, the size follows the outputs' scale.
    UpdateCursor();
}

void WaylandSeat::UpdateCursor() {
    if (!pointer_ || !pointerFocus_)
        return;
    if (!cursor_)
        cursor_ = std::make_unique<PointerCursor>(system_.Connection());
    const std::uint32_t edges =
        pointerOnFrame_ ? pointerFocus_->FrameEdges(pointerX_, pointerY_) : 0;
    // The compositor accepts a cursor only with the serial of the latest enter, hence enterSerial_
    // and not the serial of some later event.
    cursor_->Show(*pointer_, enterSerial_, edges);
}

// A Wayland button event has no position, so the one stored by the last enter or motion is used.
void WaylandSeat::PointerButton(std::uint32_t serial, std::uint32_t time, std::uint32_t button,
                                std::uint32_t state) {
    const std::optional<MouseButton> which = ButtonOf(button);
    if (!which)
        return;
    const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
    if (pointerOnFrame_) {
        pointerFocus_->FrameButton(seat_.get(), serial, time, pointerX_, pointerY_, *which, down);
        return;
    }
    // The held buttons change before the event is queued, so its Shift describes the state
    // afterwards. With left held, pressing right reports both buttons in MouseDown, and letting
    // right go reports only left in MouseUp.
    if (down)
        buttons_ |= ButtonFlag(*which);
    else
        buttons_ &= std::uint16_t(~ButtonFlag(*which));
    QueueMouse(down ? Event::Kind::MouseDown : Event::Kind::MouseUp, pointerX_, pointerY_, *which);
}

// The keys already held on entering are not passed in by the listener, so they produce no KeyDown.
void WaylandSeat::KeyboardEnter(wl_surface* surface) {
    keyboardFocus_ = system_.WindowOf(surface);
    if (keyboardFocus_)
        system_.QueueFocus(*keyboardFocus_, true);
}

void WaylandSeat::KeymapChanged(std::int32_t descriptor, std::uint32_t size) {
    // Loaded before the event is queued, so whoever handles the event meets the new keymap.
    keyboardMap_.Load(descriptor, size);
    // A new keymap while a window has the focus may come with keys held down (a layout
    // switched by a key combination).
    if (keyboardFocus_) {
        Event changed;
        changed.Type = Event::Kind::KeymapChanged;
        changed.Target = keyboardFocus_;
        system_.Queue(changed);
    }
}

void WaylandSeat::KeyboardLeave() {
    // Queued before the focus is cleared, since the event needs its target.
    if (keyboardFocus_)
        system_.QueueFocus(*keyboardFocus_, false);
    keyboardFocus_ = nullptr;
}

void WaylandSeat::KeyboardKey(std::uint32_t key, std::uint32_t state, std::uint32_t time) {
    if (!keyboardFocus_)
        return;
    Event press;
    press.Type = state == WL_KEYBOARD_KEY_STATE_PRESSED ? Event::Kind::KeyDown : Event::Kind::KeyUp;
    press.Target = keyboardFocus_;
    press.KeyCode = keyboardMap_.KeyOf(key);
    press.Shift = Shift();
    press.Detail = keyboardMap_.DetailOf(key, time);
    system_.Queue(press);
}

// Stores the position even when it queues nothing, because FrameButton and UpdateCursor rely on it
// over the frame. Moves leave `button` at its default, so Button says nothing about them; held
// buttons are in Shift.
void WaylandSeat::QueueMouse(Event::Kind type, wl_fixed_t x, wl_fixed_t y, MouseButton button) {
    pointerX_ = x;
    pointerY_ = y;
    if (!pointerFocus_ || pointerOnFrame_)
        return;
    const gdi::POINT at = pointerFocus_->ClientPoint(x, y);
    Event event;
    event.Type = type;
    event.Target = pointerFocus_;
    event.X = at.x;
    event.Y = at.y;
    event.Button = button;
    event.Shift = Shift();
    system_.Queue(event);
}

} // namespace wsi
