#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rescomp {

// An .ico file split the way executables store icons: each image on its own, and a group
// directory (the classic GRPICONDIR) that refers to the images by resource id.
class IconFile {
public:
    // Throws RescompError saying what is wrong, without location: the caller adds it.
    static IconFile Parse(std::span<const std::uint8_t> file);

    const std::vector<std::vector<std::uint8_t>>& Images() const { return images_; }
    // The group directory, giving the images the ids firstId, firstId + 1, ...
    std::vector<std::uint8_t> GroupDirectory(std::uint16_t firstId) const;

private:
    // The 12 bytes each directory entry starts with (sizes, colours, planes, bits, length),
    // the same in files and in groups.
    std::vector<std::vector<std::uint8_t>> entryHeads_;
    std::vector<std::vector<std::uint8_t>> images_;
};

} // namespace rescomp
