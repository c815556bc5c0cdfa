#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace rescomp {

// The whole content of a regular file, or nothing if it cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path);

} // namespace rescomp
