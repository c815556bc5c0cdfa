#pragma once

#include <cstdint>
#include <span>

namespace fuzzcheck {

// Starts the real program's platform on a headless screen with `bytes` as the main form's stored
// layout, creates the main form, and when that worked shows it and clicks, points and waits a
// tick. A rejected layout must raise EReadError naming a byte offset inside it; any other
// exception escapes.
void CheckProgramForm(std::span<const std::uint8_t> bytes);

} // namespace fuzzcheck
