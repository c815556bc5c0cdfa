/*
 * Formats resource ids for messages and compares them, folding case only where both sides are
 * strings.
 */
#include "vcl/resources/ResourceId.h"

#include <algorithm>

namespace vcl {
namespace {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
    return std::ranges::equal(a, b, [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

} // namespace

std::string ResourceId::ToString() const {
    if (const auto* id = std::get_if<std::uint16_t>(&value_))
        return "#" + std::to_string(*id);
    return std::get<std::string>(value_);
}

bool operator==(const ResourceId& a, const ResourceId& b) {
    const auto* nameA = std::get_if<std::string>(&a.value_);
    const auto* nameB = std::get_if<std::string>(&b.value_);
    // "MainIcon" equals "MAINICON" here. Other pairs compare as variants, where different
    // alternatives are unequal, so 3 never matches "3".
    if (nameA && nameB)
        return EqualIgnoringAsciiCase(*nameA, *nameB);
    return a.value_ == b.value_;
}

} // namespace vcl
