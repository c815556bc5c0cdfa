#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace fuzzcheck {

// Each check feeds one input to a reader and returns normally when the reader either accepts it
// or rejects it the promised way. Anything else throws ContractViolation, or lets the unexpected
// exception through.

// The binary reader rejects with EReadError naming a byte offset inside the stream; what it
// accepts writes back, and the written form reads and writes again to the same bytes, and
// converts to text and back without change.
void CheckBinaryForm(std::span<const std::uint8_t> bytes);

// The text parser rejects with EReadError naming a line and a column; what it accepts compiles
// to a binary stream, and text -> binary -> text -> binary is stable.
void CheckTextForm(std::string_view text);

} // namespace fuzzcheck
