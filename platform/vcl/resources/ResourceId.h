#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace vcl {

// Classic resource types.
constexpr std::uint16_t RT_ICON = 3;
constexpr std::uint16_t RT_RCDATA = 10;
constexpr std::uint16_t RT_GROUP_ICON = 14;
constexpr std::uint16_t RT_MANIFEST = 24;

// A resource's type or name: a 16-bit integer id or a string. Strings compare without regard to
// ASCII case, as resource names always have; an integer never equals a string.
class ResourceId {
public:
    ResourceId(std::uint16_t id) : value_(id) {}
    ResourceId(std::string name) : value_(std::move(name)) {}
    ResourceId(const char* name) : value_(std::string(name)) {}

    // The string as it is, or an integer in the classic "#3" notation; for messages.
    std::string ToString() const;

    friend bool operator==(const ResourceId& a, const ResourceId& b);

private:
    std::variant<std::uint16_t, std::string> value_;
};

} // namespace vcl
