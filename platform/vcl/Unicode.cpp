#include "vcl/Unicode.h"

#include <cstdint>

namespace vcl {
namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf16(UnicodeString& out, char32_t c) {
    if (c < 0x10000) {
        out.push_back(char16_t(c));
        return;
    }
    c -= 0x10000;
    out.push_back(char16_t(0xD800 + (c >> 10)));
    out.push_back(char16_t(0xDC00 + (c & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at `i`, advancing it; malformed sequences give U+FFFD.
char32_t DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto lead = std::uint8_t(s[i++]);
    if (lead < 0x80)
        return lead;
    int extra = 0;
    char32_t c = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, c = lead & 0x07, minimum = 0x10000;
    } else {
        return Replacement;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (std::uint8_t(s[i]) & 0xC0) != 0x80)
            return Replacement;
        c = (c << 6) | (std::uint8_t(s[i++]) & 0x3F);
    }
    const bool surrogate = c >= 0xD800 && c <= 0xDFFF;
    return (c < minimum || c > 0x10FFFF || surrogate) ? Replacement : c;
}

// Decodes one UTF-16 sequence at `i`, advancing it; a lone surrogate gives U+FFFD.
char32_t DecodeUtf16(std::u16string_view s, std::size_t& i) {
    const char16_t u = s[i++];
    if (u < 0xD800 || u > 0xDFFF)
        return u;
    if (u <= 0xDBFF && i < s.size() && s[i] >= 0xDC00 && s[i] <= 0xDFFF)
        return 0x10000 + ((char32_t(u - 0xD800) << 10) | char32_t(s[i++] - 0xDC00));
    return Replacement;
}

// Reads the code point at `i`, advancing it; one beyond Unicode's range, or a surrogate, gives
// U+FFFD.
char32_t DecodeUtf32(std::u32string_view s, std::size_t& i) {
    const char32_t c = s[i++];
    const bool valid = c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
    return valid ? c : Replacement;
}

void AppendUtf32(std::u32string& out, char32_t c) {
    out.push_back(c);
}

// Every code point of `in`, as `decode` reads it, written by `append` into a new string.
template <typename Out, typename In, typename Decode, typename Append>
Out Transcode(In in, Decode decode, Append append) {
    Out out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();)
        append(out, decode(in, i));
    return out;
}

} // namespace

UnicodeString Utf8ToUtf16(std::string_view utf8) {
    return Transcode<UnicodeString>(utf8, DecodeUtf8, AppendUtf16);
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
    return Transcode<std::string>(utf16, DecodeUtf16, AppendUtf8);
}

std::u32string Utf16ToUtf32(std::u16string_view utf16) {
    return Transcode<std::u32string>(utf16, DecodeUtf16, AppendUtf32);
}

std::string Utf32ToUtf8(std::u32string_view utf32) {
    return Transcode<std::string>(utf32, DecodeUtf32, AppendUtf8);
}

} // namespace vcl
