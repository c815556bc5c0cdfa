#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vcl {

// The UTF-16 units of well-formed UTF-8; nothing if any sequence in it is malformed.
std::optional<std::u16string> DecodeUtf8Strict(std::string_view utf8);

} // namespace vcl
