#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace base {

// Decodes the UTF-8 sequence that starts at `at` (before the end of `utf8`) and moves `at` past
// it. A malformed sequence gives nothing: a byte that cannot start one, a sequence cut short, an
// overlong form, an encoded surrogate or a code point beyond U+10FFFF. `at` then moves past the
// lead byte and the continuation bytes read with it, so that a sequence cut short by a new lead
// byte leaves that byte for the next call.
std::optional<char32_t> DecodeUtf8(std::string_view utf8, std::size_t& at);

// Appends `c` (a Unicode scalar value) in UTF-16: one unit, or a surrogate pair above U+FFFF.
void AppendUtf16(std::u16string& out, char32_t c);

// The UTF-16 units of `utf8`, each malformed sequence a U+FFFD, so that every input converts.
std::u16string Utf8ToUtf16(std::string_view utf8);
// The UTF-16 units of `utf8`; nothing if any sequence in it is malformed.
std::optional<std::u16string> StrictUtf8ToUtf16(std::string_view utf8);

} // namespace base
