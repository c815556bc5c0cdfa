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

} // namespace vcl
