#pragma once

#include <array>
#include <cstdint>

namespace vcl {

// The 10-byte extended-precision float of the stream format: a 64-bit significand with an
// explicit integer bit, a 15-bit exponent biased by 16383 and a sign, little-endian.
using ExtendedBytes = std::array<std::uint8_t, 10>;

long double DecodeExtended(const ExtendedBytes& bytes);
ExtendedBytes EncodeExtended(long double value);

} // namespace vcl
