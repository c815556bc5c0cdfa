/*
 * Turns the outcome of base::ReadFileContent, which reports failure through its fields, into
 * either a byte vector or a base::FileError that joins the failed step, path and reason.
 */
#include "ReadWholeFile.h"

#include "base/FileError.h"
#include "base/ReadSmallFile.h"

namespace tools {

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    const base::FileContent content =
        base::ReadFileContent(path, LargestInput, base::SymbolicLinks::Follow);
    if (!content.Bytes)
        throw base::FileError("cannot " + content.FailedStep + " " + path.string() + ": " +
                              content.Reason);
    return {content.Bytes->begin(), content.Bytes->end()};
}

} // namespace tools
