/*
 * Turns a key symbol into the text and flag sent with a key event. KeyTextOf tries CharacterOf
 * first and searches Names only when that gives 0, so IsCharacter is true just for visible
 * characters.
 */
#include "atspi/KeyText.h"

#include "vcl/Unicode.h"

#include <array>
#include <utility>

namespace atspi {
namespace {

// The names of the symbols of keys that type no visible character, as the X protocol's keysym
// tables give them.
constexpr std::array<std::pair<std::uint32_t, const char*>, 42> Names = {{
    {0x0020, "space"},
    {0xFF08, "BackSpace"},
    {0xFF09, "Tab"},
    {0xFE20, "ISO_Left_Tab"},
    {0xFF0D, "Return"},
    {0xFF1B, "Escape"},
    {0xFFFF, "Delete"},
    {0xFF50, "Home"},
    {0xFF51, "Left"},
    {0xFF52, "Up"},
    {0xFF53, "Right"},
    {0xFF54, "Down"},
    {0xFF55, "Page_Up"},
    {0xFF56, "Page_Down"},
    {0xFF57, "End"},
    {0xFF63, "Insert"},
    {0xFF67, "Menu"},
    {0xFF8D, "KP_Enter"},
    {0xFFE1, "Shift_L"},
    {0xFFE2, "Shift_R"},
    {0xFFE3, "Control_L"},
    {0xFFE4, "Control_R"},
    {0xFFE5, "Caps_Lock"},
    {0xFFE9, "Alt_L"},
    {0xFFEA, "Alt_R"},
    {0xFFEB, "Super_L"},
    {0xFFEC, "Super_R"},
    {0xFF7F, "Num_Lock"},
    {0xFFBE, "F1"},
    {0xFFBF, "F2"},
    {0xFFC0, "F3"},
    {0xFFC1, "F4"},
    {0xFFC2, "F5"},
    {0xFFC3, "F6"},
    {0xFFC4, "F7"},
    {0xFFC5, "F8"},
    {0xFFC6, "F9"},
    {0xFFC7, "F10"},
    {0xFFC8, "F11"},
    {0xFFC9, "F12"},
    {0xFE03, "ISO_Level3_Shift"},
    {0xFF13, "Pause"},
}};

// Symbols 0x01000000 + U stand for the character U; those of Latin-1 for their own code.
constexpr std::uint32_t UnicodeSymbols = 0x01000000;

// Gives 0 where there is no visible character. The ranges leave out the space (0x20), the no-break
// space (0xA0) and the control codes around them.
char32_t CharacterOf(std::uint32_t symbol) {
    if ((symbol >= 0x21 && symbol <= 0x7E) || (symbol >= 0xA1 && symbol <= 0xFF))
        return char32_t(symbol);
    // For example, 0x010020AC gives 0x20AC, the euro sign.
    if (symbol > UnicodeSymbols + 0xA0 && symbol <= UnicodeSymbols + 0x10FFFF) {
        const char32_t character = char32_t(symbol - UnicodeSymbols);
        // Surrogates are no characters of their own and have no valid UTF-8 form.
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        return surrogate ? 0 : character;
    }
    return 0;
}

} // namespace

KeyText KeyTextOf(std::uint32_t symbol) {
    if (const char32_t character = CharacterOf(symbol))
        return {vcl::Utf32ToUtf8(std::u32string(1, character)), true};
    // So 0x41 has already returned "A" as a character, while 0x20 and 0xFF0D are found here as
    // "space" and "Return".
    for (const auto& [known, name] : Names)
        if (known == symbol)
            return {name, false};
    return {};
}

} // namespace atspi
