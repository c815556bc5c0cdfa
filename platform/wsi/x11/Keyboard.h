#pragma once

#include "wsi/Event.h"

#include <cstdint>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace wsi::x11 {

// The few keys the program tells apart, from the server's core keyboard mapping, and the
// modifier state an event's state field stands for. The mappings are asked for when the
// keyboard is made and read at the first key or modifier looked up.
class Keyboard {
public:
    explicit Keyboard(xcb_connection_t* connection);

    Key KeyOf(xcb_keycode_t code);
    // The symbol the key stands for with the modifiers of `state`: its shifted one while Shift
    // is held, where it has one.
    xcb_keysym_t SymbolOf(xcb_keycode_t code, std::uint16_t state);
    // The ShiftFlag bits of the Shift, Ctrl and Alt modifiers in an event's state.
    std::uint16_t Modifiers(std::uint16_t state);
    // The ShiftFlag a modifier key holds down (Shift, Ctrl or Alt), or 0 for other keys.
    std::uint16_t FlagOf(xcb_keycode_t code);
    // Takes a change of the server's mapping (MappingNotify).
    void MappingChanged(xcb_mapping_notify_event_t& event);

private:
    struct SymbolsDeleter {
        void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
    };

    xcb_keysym_t SymbolOf(xcb_keycode_t code);
    std::uint16_t AltMask();

    xcb_connection_t* connection_;
    std::unique_ptr<xcb_key_symbols_t, SymbolsDeleter> symbols_;
    xcb_get_modifier_mapping_cookie_t modifierMapping_;
    bool altMaskKnown_ = false;
    std::uint16_t altMask_ = XCB_MOD_MASK_1;
};

} // namespace wsi::x11
