#pragma once

#include "wsi/Event.h"
#include "wsi/wayland/KeyboardMap.h"
#include "wsi/wayland/PointerCursor.h"
#include "wsi/wayland/WaylandProxy.h"

#include <cstdint>
#include <memory>

namespace wsi {

class WaylandWindowSystem;
class WaylandWindow;

// One seat's pointer and keyboard, as far as it has them (either, both or neither, changing at
// any time), turned into window-system events for the window under the pointer or with the
// keyboard focus.
class WaylandSeat {
public:
    // Owns `seat` from now on.
    WaylandSeat(WaylandWindowSystem& system, wl_seat* seat);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

    wl_seat* Handle() const { return seat_.get(); }
    // Forgets a window that is going away.
    void Forget(const WaylandWindow& window);

private:
    void Capabilities(std::uint32_t capabilities);
    void PointerEnter(std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y);
    void PointerLeave();
    void PointerMotion(wl_fixed_t x, wl_fixed_t y);
    void PointerButton(std::uint32_t serial, std::uint32_t time, std::uint32_t button,
                       std::uint32_t state);
    void KeyboardEnter(wl_surface* surface);
    void KeyboardLeave();
    // Takes a keymap the compositor sent (size 0 for a format other than XKB's).
    void KeymapChanged(std::int32_t descriptor, std::uint32_t size);
    void KeyboardKey(std::uint32_t key, std::uint32_t state, std::uint32_t time);

    // The cursor for where the pointer is now.
    void UpdateCursor();
    void QueueMouse(Event::Kind type, wl_fixed_t x, wl_fixed_t y,
                    MouseButton button = MouseButton::Left);
    std::uint16_t Shift() const { return std::uint16_t(keyboardMap_.ModifierFlags() | buttons_); }

    WaylandWindowSystem& system_;
    Proxy<wl_seat> seat_;
    Proxy<wl_pointer> pointer_;
    Proxy<wl_keyboard> keyboard_;
    std::unique_ptr<PointerCursor> cursor_; // from the first enter on
    std::uint32_t enterSerial_ = 0;
    KeyboardMap keyboardMap_;
    WaylandWindow* pointerFocus_ = nullptr;
    bool pointerOnFrame_ = false; // over the frame the window draws, not its client area
    WaylandWindow* keyboardFocus_ = nullptr;
    wl_fixed_t pointerX_ = 0;
    wl_fixed_t pointerY_ = 0;
    std::uint16_t buttons_ = 0;
};

} // namespace wsi
