#pragma once

#include <string>
#include <string_view>

namespace base {

// `bytes` as plain printable ASCII for a diagnostic: a backslash becomes "\\" and every control
// byte, DEL and byte from 0x80 up becomes "\xNN", so a name read from a hostile stream can
// neither drive a terminal (retitle it, clear it) nor be mistaken for other text.
std::string PrintableText(std::string_view bytes);

} // namespace base
