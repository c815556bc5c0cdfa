#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace gdi {

// The platform's font-substitution table: the face name that stands for `face`, compared without
// regard to ASCII case, or nothing when `face` is not an alias.
std::optional<std::string> FontSubstitute(std::string_view face);

} // namespace gdi
