#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace base {

// The content of the regular file at `path` when it holds at most `limit` bytes; nothing when
// it is missing, unreadable, larger (or growing as it is read), a symbolic link or no regular
// file at all (a pipe, a device, a folder). It never waits for a writer of a pipe and never
// reads past `limit`, so a file that stands for something else costs no time and no memory.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

} // namespace base
