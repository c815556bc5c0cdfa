#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace base {

// Where a program keeps what it can always make again, per user: the directory $XDG_CACHE_HOME
// names, else ~/.cache, with the program's own directory below it; nothing without a home
// directory. Relative settings are ignored, as the base directory rules say.
std::optional<std::filesystem::path> UserCacheDirectory(std::string_view program);

} // namespace base
