/*
 * Turns keycodes and event state bits into the program's keys and modifier flags. Symbols come
 * from xcb's key symbol table; the state bit that means Alt is worked out from the server's
 * modifier mapping, requested early and read on first need. MappingChanged renews both, so it has
 * to be given the mapping events for later lookups to be right.
 */
#include "wsi/x11/Keyboard.h"

#include "wsi/x11/XcbReply.h"

#include <algorithm>

namespace wsi::x11 {

namespace {

// Key symbols, as the X protocol's keysym tables number them.
constexpr xcb_keysym_t Space = 0x0020;
constexpr xcb_keysym_t Tab = 0xFF09;
constexpr xcb_keysym_t LeftTab = 0xFE20;
constexpr xcb_keysym_t Return = 0xFF0D;
constexpr xcb_keysym_t KeypadEnter = 0xFF8D;
constexpr xcb_keysym_t Escape = 0xFF1B;
constexpr xcb_keysym_t ShiftLeft = 0xFFE1;
constexpr xcb_keysym_t ShiftRight = 0xFFE2;
constexpr xcb_keysym_t ControlLeft = 0xFFE3;
constexpr xcb_keysym_t ControlRight = 0xFFE4;
constexpr xcb_keysym_t AltLeft = 0xFFE9;
constexpr xcb_keysym_t AltRight = 0xFFEA;

} // namespace

Keyboard::Keyboard(xcb_connection_t* connection)
    : connection_(connection), symbols_(xcb_key_symbols_alloc(connection)),
      modifierMapping_(xcb_get_modifier_mapping(connection)) {}

// Looks at the unshifted symbol only, so holding Shift does not change which key is reported.
Key Keyboard::KeyOf(xcb_keycode_t code) {
    switch (SymbolOf(code)) {
    case Space:
        return Key::Space;
    case Return:
    case KeypadEnter:
        return Key::Return;
    case Tab:
    case LeftTab:
        return Key::Tab;
    case Escape:
        return Key::Escape;
    default:
        return Key::Other;
    }
}

std::uint16_t Keyboard::Modifiers(std::uint16_t state) {
    std::uint16_t flags = 0;
    if (state & XCB_MOD_MASK_SHIFT)
        flags |= ShiftKey;
    if (state & XCB_MOD_MASK_CONTROL)
        flags |= CtrlKey;
    // The first call may wait for the server, as AltMask then reads the mapping's reply.
    if (state & AltMask())
        flags |= AltKey;
    return flags;
}

std::uint16_t Keyboard::FlagOf(xcb_keycode_t code) {
    switch (SymbolOf(code)) {
    case ShiftLeft:
    case ShiftRight:
        return ShiftKey;
    case ControlLeft:
    case ControlRight:
        return CtrlKey;
    case AltLeft:
    case AltRight:
        return AltKey;
    default:
        return 0;
    }
}

void Keyboard::MappingChanged(xcb_mapping_notify_event_t& event) {
    xcb_refresh_keyboard_mapping(symbols_.get(), &event);
    if (event.request == XCB_MAPPING_MODIFIER || event.request == XCB_MAPPING_KEYBOARD) {
        // A reply not yet read would stay stored in the connection, so it is discarded before its
        // cookie is overwritten; once AltMask has run, there is none left to discard.
        if (!altMaskKnown_)
            xcb_discard_reply(connection_, modifierMapping_.sequence);
        modifierMapping_ = xcb_get_modifier_mapping(connection_);
        altMaskKnown_ = false;
        // AltMask returns this value as it stands when the new reply fails or names no Alt key, so
        // the old mapping's bit must not linger.
        altMask_ = XCB_MOD_MASK_1;
    }
}

xcb_keysym_t Keyboard::SymbolOf(xcb_keycode_t code) {
    // Without a symbol table each key has no symbol, which KeyOf reports as Other and FlagOf as 0.
    return symbols_ ? xcb_key_symbols_get_keysym(symbols_.get(), code, 0) : XCB_NO_SYMBOL;
}

xcb_keysym_t Keyboard::SymbolOf(xcb_keycode_t code, std::uint16_t state) {
    const xcb_keysym_t plain = SymbolOf(code);
    if (!symbols_ || (state & XCB_MOD_MASK_SHIFT) == 0)
        return plain;
    const xcb_keysym_t shifted = xcb_key_symbols_get_keysym(symbols_.get(), code, 1);
    return shifted != XCB_NO_SYMBOL ? shifted : plain;
}

// The modifier (Mod1 to Mod5) that an Alt key sets; Mod1, as nearly every keymap has it,
// when none does.
std::uint16_t Keyboard::AltMask() {
    if (altMaskKnown_)
        return altMask_;
    // Set before the reply is read, because a cookie can be redeemed only once: after a failure
    // Mod1 stands until the next MappingChanged.
    altMaskKnown_ = true;
    const XcbReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(connection_, modifierMapping_, nullptr));
    if (!reply)
        return altMask_;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
    // Eight rows of keycodes, as many as the reply really carries: a server that claims more
    // rows than it sent is not read past its reply.
    const int perModifier = std::min<int>(reply->keycodes_per_modifier, int(reply->length) * 4 / 8);
    // Rows 0 to 2 are Shift, Lock and Control, so the search starts at Mod1. With 2 keycodes a
    // row, Mod1 holds codes[6] and codes[7], and a match gives 1 << 3 = 8, the Mod1 bit.
    for (int modifier = 3; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t code = codes[modifier * perModifier + i];
            if (code != 0 && FlagOf(code) == AltKey) {
                altMask_ = std::uint16_t(1u << modifier);
                return altMask_;
            }
        }
    }
    return altMask_;
}

} // namespace wsi::x11
