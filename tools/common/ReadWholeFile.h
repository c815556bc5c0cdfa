#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tools {

// The whole content of the regular file at `path`. Throws base::FileError naming the file when it
// cannot be opened or read, or is no regular file (a folder, a device, a pipe).
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

} // namespace tools
