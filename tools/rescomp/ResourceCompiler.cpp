/*
 * Turns the parsed list entries into resources, in list order. Each file is read whole and then
 * takes one of two paths: an icon is split into numbered images plus a group, while other bytes
 * are stored as they are, manifests being parsed first. Both paths end in the same insertion step,
 * which refuses a slot that is already taken. Any failure throws with the list line in front, so a
 * half-filled compiler never leaves Compile.
 */
#include "ResourceCompiler.h"

#include "IconFile.h"
#include "RescompError.h"
#include "base/FileError.h"
#include "common/ReadWholeFile.h"

#include <algorithm>
#include <limits>

namespace rescomp {
namespace {

char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}

// String keys compare without regard to ASCII case, as lookups do.
bool SameKey(const ResourceKey& a, const ResourceKey& b) {
    const auto* nameA = std::get_if<std::string>(&a);
    const auto* nameB = std::get_if<std::string>(&b);
    // With a number on either side the variants compare directly, and a word never equals a
    // number.
    if (!nameA || !nameB)
        return a == b;
    return std::ranges::equal(*nameA, *nameB,
                              [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

bool SameSlot(const Resource& a, const Resource& b) {
    return SameKey(a.Type, b.Type) && SameKey(a.Name, b.Name) && a.Language == b.Language;
}

} // namespace

ResourceCompiler ResourceCompiler::Compile(const ResourceList& list) {
    ResourceCompiler compiler;
    for (const ListEntry& entry : list.Entries())
        compiler.AddFile(entry);
    return compiler;
}

void ResourceCompiler::AddFile(const ListEntry& entry) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = tools::ReadWholeFile(entry.Path);
    } catch (const base::FileError& e) {
        throw RescompError(entry.Where + ": " + e.what());
    }
    // Recorded only once the read has succeeded; a file named by two entries appears twice.
    inputs_.push_back(entry.Path);
    if (entry.IsIcon)
        return AddIcon(entry, bytes);
    // This must come before the bytes are moved into the resource below.
    if (SameKey(entry.Type, RtManifest))
        ReadManifestOf(entry, bytes);
    Add({entry.Type, entry.Name, entry.Language, std::move(bytes)}, entry.Where);
}

void ResourceCompiler::AddIcon(const ListEntry& entry, const std::vector<std::uint8_t>& file) {
    const std::string where = entry.Where + ": " + entry.Path.string();
    IconFile icon;
    try {
        icon = IconFile::Parse(file);
    } catch (const RescompError& e) {
        throw RescompError(where + ": " + e.what());
    }
    // Ids end at 65535, so the sum may reach 65536 at most. With 65534 as the next id, two images
    // fit (65534 and 65535) and a third throws. The counter is wider than 16 bits, so it can rest
    // at 65536 without wrapping to 0.
    if (nextIconId_ + icon.Images().size() > std::numeric_limits<std::uint16_t>::max() + 1u)
        throw RescompError(where + ": more icon images than ids");
    // Taken before the loop advances the counter, because the group directory refers to the images
    // by ids counted from here.
    const auto firstId = std::uint16_t(nextIconId_);
    // The images share the slots of ordinary entries, so a listed resource with the same type,
    // number and language makes Add throw.
    for (const auto& image : icon.Images())
        Add({RtIcon, std::uint16_t(nextIconId_++), entry.Language, image}, where);
    Add({entry.Type, entry.Name, entry.Language, icon.GroupDirectory(firstId)}, where);
}

void ResourceCompiler::ReadManifestOf(const ListEntry& entry,
                                      const std::vector<std::uint8_t>& file) {
    // Parsed for every manifest, so a malformed one stops the run even when its requests would not
    // be used.
    ManifestRequests requests;
    try {
        requests = ReadManifest(file);
    } catch (const RescompError& e) {
        throw RescompError(entry.Where + ": " + entry.Path.string() + ": " + e.what());
    }
    // A second manifest named 1 can only differ in language, since Add refuses an equal slot; the
    // flag keeps it from replacing the first one's requests.
    if (SameKey(entry.Name, std::uint16_t(1)) && !programManifestRead_) {
        manifest_ = requests;
        programManifestRead_ = true;
    }
}

void ResourceCompiler::Add(Resource resource, const std::string& where) {
    // Words that differ only in case clash here: "Main" and "MAIN" of one type and language are
    // the same slot. A different language makes a separate one.
    const bool taken = std::ranges::any_of(
        resources_, [&](const Resource& existing) { return SameSlot(existing, resource); });
    if (taken)
        throw RescompError(where + ": a resource of this type, name and language is listed twice");
    resources_.push_back(std::move(resource));
}

} // namespace rescomp
