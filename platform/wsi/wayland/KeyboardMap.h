#pragma once

#include "wsi/Event.h"
#include "wsi/wayland/WaylandProxy.h"

#include <cstdint>

namespace wsi {

// The compositor's keymap and the keyboard's state under it: which key a key code means and
// which modifiers are down. The compositor may send a new keymap at any time (a virtual
// keyboard sends one before each key it types); each replaces the last whole.
class KeyboardMap {
public:
    KeyboardMap();

    // Takes the keymap in the descriptor (a text keymap of `size` bytes, the terminating NUL
    // included) and closes the descriptor. A keymap that cannot be read leaves the keyboard
    // without one: its keys then mean nothing the program uses.
    void Load(int descriptor, std::uint32_t size);
    void UpdateModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                         std::uint32_t group);

    // The key a Linux input key code stands for under the current state.
    Key KeyOf(std::uint32_t keyCode) const;
    // The key as the X protocol would number it: its symbol, the key code plus the offset X
    // keycodes have, and the modifiers in effect, at the compositor's `time`.
    KeyDetail DetailOf(std::uint32_t keyCode, std::uint32_t time) const;
    // ShiftKey, CtrlKey and AltKey as the current state has them.
    std::uint16_t ModifierFlags() const;

private:
    Proxy<xkb_context> context_;
    Proxy<xkb_keymap> keymap_;
    Proxy<xkb_state> state_;
    // The compositor's last modifier masks together, which in xkbcommon's keymaps number the
    // modifiers as X does.
    std::uint32_t modifiers_ = 0;
};

} // namespace wsi
