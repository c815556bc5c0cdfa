#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace base {

enum class SymbolicLinks { Refuse, Follow };

// What reading a file gave: its content, or the step that failed ("open" or "read") and why.
struct FileContent {
    std::optional<std::string> Bytes;
    std::string FailedStep;
    std::string Reason;
};

// The content of the regular file at `path` when it holds at most `limit` bytes, and otherwise
// why not: it is missing or unreadable, larger (or growing as it is read), a symbolic link
// unless `links` follows them, or no regular file at all (a pipe, a device, a folder). It never
// waits for a writer of a pipe and never reads past `limit`, so a file that stands for something
// else costs no time and no memory.
FileContent ReadFileContent(const std::filesystem::path& path, std::size_t limit,
                            SymbolicLinks links);

// The content as ReadFileContent gives it, refusing symbolic links; nothing when it fails.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t limit);

} // namespace base
