/*
 * Builds a cache path from the environment alone; it neither creates the directory nor checks that
 * it exists.
 */
#include "base/UserCache.h"

#include <cstdlib>

namespace base {

namespace {

std::optional<std::filesystem::path> AbsoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails the slash test too, so it counts as unset.
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    return std::filesystem::path(value);
}

} // namespace

std::optional<std::filesystem::path> UserCacheDirectory(std::string_view program) {
    if (const auto cache = AbsoluteVariable("XDG_CACHE_HOME"))
        return *cache / program;
    if (const auto home = AbsoluteVariable("HOME"))
        return *home / ".cache" / program;
    return std::nullopt;
}

} // namespace base
