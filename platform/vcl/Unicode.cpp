#include "vcl/Unicode.h"

#include "base/Utf8.h"

namespace vcl {
namespace {

constexpr char32_t Replacement = 0xFFFD;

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
    return base::Utf8ToUtf16(utf8);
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
