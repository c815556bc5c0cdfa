/*
 * Converts UTF-8 to UTF-16 through one decoder, which both converters call in a loop until the
 * input is used up. They differ only in how they take a malformed sequence: one puts in a
 * replacement character and goes on, the other gives up. Each decoding step consumes at least one
 * byte, so the loops end.
 */
#include "base/Utf8.h"

#include <cstdint>

namespace base {
namespace {

constexpr char32_t Replacement = 0xFFFD;

struct LeadByte {
    int Continuations;
    char32_t Bits;
    char32_t Smallest; // the smallest code point that needs this many bytes
};

std::optional<LeadByte> LeadOf(std::uint8_t byte) {
    if ((byte & 0xE0) == 0xC0)
        return LeadByte{1, char32_t(byte & 0x1F), 0x80};
    if ((byte & 0xF0) == 0xE0)
        return LeadByte{2, char32_t(byte & 0x0F), 0x800};
    if ((byte & 0xF8) == 0xF0)
        return LeadByte{3, char32_t(byte & 0x07), 0x10000};
    return std::nullopt;
}

bool IsContinuation(char byte) {
    return (std::uint8_t(byte) & 0xC0) == 0x80;
}

bool IsScalarValue(char32_t c) {
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

} // namespace

std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& at) {
    const auto first = std::uint8_t(utf8[at++]);
    if (first < 0x80)
        return first;
    const std::optional<LeadByte> lead = LeadOf(first);
    if (!lead)
        return std::nullopt;
    char32_t c = lead->Bits;
    for (int k = 0; k < lead->Continuations; ++k) {
        if (at >= utf8.size() || !IsContinuation(utf8[at]))
            return std::nullopt;
        c = (c << 6) | (std::uint8_t(utf8[at++]) & 0x3F);
    }
    // Bytes C0 80 decode to 0, below the 0x80 that a two-byte form starts at, so they are refused
    // as overlong.
    if (c < lead->Smallest || !IsScalarValue(c))
        return std::nullopt;
    return c;
}

void AppendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(char16_t(c));
        return;
    }
    // U+1F600 leaves 0xF600: its upper bits, 0x3D, give 0xD83D and its lower ten, 0x200, give
    // 0xDE00.
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();)
        AppendUtf16(out, DecodeUtf8(utf8, at).value_or(Replacement));
    return out;
}

std::optional<std::u16string> StrictUtf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> c = DecodeUtf8(utf8, at);
        if (!c)
            return std::nullopt;
        AppendUtf16(out, *c);
    }
    return out;
}

} // namespace base
