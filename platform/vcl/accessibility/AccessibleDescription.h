#pragma once

#include "vcl/Unicode.h"

#include <cstdint>

namespace vcl {

// What kind of thing a control is to assistive technology (a screen reader, a magnifier).
enum class AccessibleRole : std::uint8_t {
    Frame,  // a main window
    Dialog, // a fixed window over another
    Alert,  // a dialog that tells the user of a problem
    PushButton,
    Panel,
    Label,
    Image,
    Text, // text to read; read-only unless its states say otherwise
};

enum class AccessibleState : std::uint8_t {
    Enabled,
    Sensitive,
    Focusable,
    Focused,
    Showing,
    Visible,
    Active,
    Modal,
    Resizable,
    ReadOnly,
    SingleLine,
    MultiLine,
};

// A set of AccessibleState values.
class AccessibleStates {
public:
    AccessibleStates& Add(AccessibleState state) {
        bits_ |= Bit(state);
        return *this;
    }
    AccessibleStates& Set(AccessibleState state, bool on) {
        bits_ = on ? bits_ | Bit(state) : bits_ & ~Bit(state);
        return *this;
    }
    bool Has(AccessibleState state) const { return (bits_ & Bit(state)) != 0; }
    friend bool operator==(const AccessibleStates&, const AccessibleStates&) = default;

private:
    static std::uint32_t Bit(AccessibleState state) { return std::uint32_t(1) << unsigned(state); }

    std::uint32_t bits_ = 0;
};

// What a control tells assistive technology about itself: its role, a short name (a caption),
// a longer description where it has one, and its states.
struct AccessibleDescription {
    AccessibleRole Role = AccessibleRole::Panel;
    UnicodeString Name;
    UnicodeString Description;
    AccessibleStates States;
};

} // namespace vcl
