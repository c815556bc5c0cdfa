#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace tools {

// Far more than any form, icon or resource list the tools read.
constexpr std::size_t LargestInput = std::size_t(64) << 20;

// The whole content of the regular file at `path` (base::ReadFileContent, following symbolic
// links). Throws base::FileError naming the file and the reason when it cannot be opened or
// read, is no regular file (a folder, a device, a pipe, which is never waited for) or is larger
// than LargestInput.
std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path);

} // namespace tools
