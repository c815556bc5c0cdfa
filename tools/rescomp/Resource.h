#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace rescomp {

// A resource type or name: an integer id or a string.
using ResourceKey = std::variant<std::uint16_t, std::string>;

constexpr std::uint16_t RtIcon = 3;
constexpr std::uint16_t RtRcData = 10;
constexpr std::uint16_t RtGroupIcon = 14;
constexpr std::uint16_t RtManifest = 24;

struct Resource {
    ResourceKey Type;
    ResourceKey Name;
    std::uint16_t Language = 0;
    std::vector<std::uint8_t> Data;
};

} // namespace rescomp
