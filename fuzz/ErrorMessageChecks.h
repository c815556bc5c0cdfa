#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fuzzcheck {

// A rejection of a binary stream of `size` bytes: "<what was wrong> at offset N", N <= size.
void RequireOffsetMessage(const std::string& message, std::size_t size);

// A rejection of a text: "<what was wrong> at line L, column C", L and C inside the text (or
// just past its end).
void RequireLineMessage(const std::string& message, std::string_view text);

} // namespace fuzzcheck
