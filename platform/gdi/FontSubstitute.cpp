/*
 * Looks a face name up in a short constant alias table, once: a target is not looked up again as
 * an alias.
 */
#include "gdi/FontSubstitute.h"

#include <algorithm>
#include <array>
#include <utility>

namespace gdi {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 2> Substitutes{{
    {"MS Shell Dlg 2", "Tahoma"},
    {"MS Shell Dlg", "MS Sans Serif"},
}};

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // Views of different length never compare equal, so "MS Shell Dlg" cannot match the entry "MS
    // Shell Dlg 2".
    return std::ranges::equal(a, b, [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

} // namespace

std::optional<std::string> FontSubstitute(std::string_view face) {
    for (const auto& [alias, target] : Substitutes)
        if (EqualNoCase(face, alias))
            return std::string(target);
    return std::nullopt;
}

} // namespace gdi
