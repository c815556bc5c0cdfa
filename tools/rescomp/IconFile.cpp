/*
 * Splits an icon file into its images and rebuilds its directory in the form used for resources.
 * Parse validates the header and each entry before copying anything from it, and keeps entry heads
 * and images in two vectors where the same index means the same image. GroupDirectory then writes
 * the kept heads back out, with resource ids in place of file offsets.
 */
#include "IconFile.h"

#include "RescompError.h"

#include <string>

namespace rescomp {
namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t DirectorySize = 6;
constexpr std::size_t FileEntrySize = 16;
constexpr std::size_t EntryHeadSize = 12;
constexpr std::uint16_t IconKind = 1;

// Little-endian. The index is not checked, so callers must first make sure that both bytes lie
// within the span.
std::uint16_t ReadU16(Bytes b, std::size_t at) {
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::uint32_t ReadU32(Bytes b, std::size_t at) {
    return ReadU16(b, at) | (std::uint32_t(ReadU16(b, at + 2)) << 16);
}

void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}

[[noreturn]] void Malformed(const std::string& why) {
    throw RescompError("malformed icon file: " + why);
}

// The image of entry `index`, checked to lie within the file after the directory.
Bytes ImageOf(Bytes file, std::size_t index, std::size_t directoryEnd) {
    const Bytes entry = file.subspan(DirectorySize + index * FileEntrySize, FileEntrySize);
    // Held in 64 bits so that offset + size, each up to 32 bits, cannot wrap round and slip past
    // the end check.
    const std::uint64_t size = ReadU32(entry, 8);
    const std::uint64_t offset = ReadU32(entry, 12);
    const std::string which = "image " + std::to_string(index + 1);
    if (size == 0)
        Malformed(which + " is empty");
    if (offset < directoryEnd)
        Malformed(which + " overlaps the directory");
    if (offset + size > file.size())
        Malformed(which + " runs past the end of the file");
    return file.subspan(std::size_t(offset), std::size_t(size));
}

} // namespace

IconFile IconFile::Parse(Bytes file) {
    if (file.size() < DirectorySize)
        Malformed("too short for the directory");
    if (ReadU16(file, 0) != 0 || ReadU16(file, 2) != IconKind)
        Malformed("not an icon directory");
    const std::size_t count = ReadU16(file, 4);
    if (count == 0)
        Malformed("no images");
    // One image gives 6 + 16 = 22, the lowest offset at which its data may start.
    const std::size_t directoryEnd = DirectorySize + count * FileEntrySize;
    if (file.size() < directoryEnd)
        Malformed("the directory is cut short");
    IconFile icon;
    for (std::size_t i = 0; i < count; ++i) {
        // Leaves out the entry's last four bytes, the offset, which has a meaning only within the
        // file.
        const Bytes head = file.subspan(DirectorySize + i * FileEntrySize, EntryHeadSize);
        icon.entryHeads_.emplace_back(head.begin(), head.end());
        const Bytes image = ImageOf(file, i, directoryEnd);
        icon.images_.emplace_back(image.begin(), image.end());
    }
    return icon;
}

std::vector<std::uint8_t> IconFile::GroupDirectory(std::uint16_t firstId) const {
    std::vector<std::uint8_t> group;
    AppendU16(group, 0);
    AppendU16(group, IconKind);
    AppendU16(group, std::uint16_t(images_.size()));
    for (std::size_t i = 0; i < entryHeads_.size(); ++i) {
        group.insert(group.end(), entryHeads_[i].begin(), entryHeads_[i].end());
        // Each entry is 12 + 2 bytes, so two images make a group of 6 + 28 = 34 bytes. Ids are cut
        // to 16 bits, so the last one must not exceed 65535.
        AppendU16(group, std::uint16_t(firstId + i));
    }
    return group;
}

} // namespace rescomp
