#pragma once

#include "Resource.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace rescomp {

// One line of a resource list: NAME TYPE LANGUAGE PATH.
struct ListEntry {
    ResourceKey Name;
    ResourceKey Type;
    bool IsIcon = false; // an .ico file, stored as its images and a group of type Type

    std::uint16_t Language = 0;
    std::filesystem::path Path; // absolute
    std::string Where;          // "list:line", for messages
};

// The resources that a list names. Throws RescompError naming the list and line of bad input.
class ResourceList {
public:
    // Relative paths in the list are taken from `baseDir`.
    static ResourceList Parse(std::string_view text, const std::filesystem::path& listPath,
                              const std::filesystem::path& baseDir);
    static ResourceList Read(const std::filesystem::path& listPath,
                             const std::filesystem::path& baseDir);

    const std::vector<ListEntry>& Entries() const { return entries_; }

private:
    std::vector<ListEntry> entries_;
};

} // namespace rescomp
