/*
 * Loads a regular file's bytes, or gives no value.
 */
#include "ReadFile.h"

#include <fstream>
#include <iterator>

namespace rescomp {

std::optional<std::vector<std::uint8_t>> ReadFile(const std::filesystem::path& path) {
    std::error_code error;
    // The error_code overload makes a missing path give false instead of throwing.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
    if (!in && !in.eof())
        return std::nullopt;
    return bytes;
}

} // namespace rescomp
