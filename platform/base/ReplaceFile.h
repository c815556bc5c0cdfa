#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace base {

// Whether the new bytes are flushed to the disk before the file takes the old one's place.
// Without, a crash soon after can leave the file empty or cut short; that suits a cache whose
// reader refuses anything but a whole file, and spares the caller the wait for the disk.
enum class Flush { ToDisk, Skip };

// Gives the file at `path` the content `bytes`, all or nothing: they are written to a new
// temporary file in the same folder (created exclusively, never through a symbolic link),
// flushed to the disk (unless `flush` says not to) and then renamed over `path`. On any failure the
// temporary file is removed and whatever `path` held is left as it was; a failure a signal ends the
// process in can leave a temporary file ".<name>.XXXXXX" behind, never a cut-off `path`.
//
// The new file takes `permissions` when given, else those of the one it replaces, or those a
// new file gets. A symbolic link at `path` is replaced by the file, and what it pointed to is
// left alone; `path` must otherwise be a regular file or nothing. Throws FileError naming `path`
// and the reason.
void ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::optional<mode_t> permissions = std::nullopt, Flush flush = Flush::ToDisk);

} // namespace base
