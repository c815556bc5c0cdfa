/*
 * Escapes a byte string in one pass; the result is up to four times as long as the input.
 */
#include "base/PrintableText.h"

namespace base {

std::string PrintableText(std::string_view bytes) {
    constexpr std::string_view hexDigits = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        // Unsigned, so that the shift below gives an index from 0 to 15: 0xE9 becomes "\xe9".
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            text += "\\\\";
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            text += "\\x";
            text += hexDigits[byte >> 4];
            text += hexDigits[byte & 0x0F];
        }
    }
    return text;
}

} // namespace base
