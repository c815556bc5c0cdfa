#pragma once

#include <string>
#include <string_view>

namespace vcl {

// Text as the components hold it: UTF-16 code units.
using UnicodeString = std::u16string;

// Conversions between UTF-8 and UTF-16. Malformed input and lone surrogates become U+FFFD,
// so every input converts.
UnicodeString Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
// Code points, as assistive technology counts characters, and back to UTF-8.
std::u32string Utf16ToUtf32(std::u16string_view utf16);
std::string Utf32ToUtf8(std::u32string_view utf32);

} // namespace vcl
