#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes 16- and 32-bit little-endian values into a byte buffer at a given position, for tests
// that build binary files (icons, resource directories) by hand.
inline void PutU16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

inline void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    PutU16(b, at, v & 0xFFFF);
    PutU16(b, at + 2, v >> 16);
}
