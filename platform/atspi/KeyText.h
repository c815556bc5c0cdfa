#pragma once

#include <cstdint>
#include <string>

namespace atspi {

// How assistive technology names a key in its device events: the character a key symbol
// (keysym) types where it is a visible one, else the symbol's name ("Return", "space",
// "Shift_L"), or nothing for a symbol without a known name.
struct KeyText {
    std::string Text;
    bool IsCharacter = false;
};
KeyText KeyTextOf(std::uint32_t symbol);

} // namespace atspi
