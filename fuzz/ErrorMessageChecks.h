#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fuzzcheck {

// A message that shows nothing but printable ASCII, so that no input it quotes can drive the
// terminal it is printed on.
void RequirePrintable(const std::string& message);

// A rejection of a binary stream of `size` bytes: "<what was wrong> at offset N", N <= size.
void RequireOffsetMessage(const std::string& message, std::size_t size);

// A rejection of a text: "<what was wrong> at line L, column C", L and C inside the text (or
// just past its end). Both are printable.
void RequireLineMessage(const std::string& message, std::string_view text);

} // namespace fuzzcheck
