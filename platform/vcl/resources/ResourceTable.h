#pragma once

#include "vcl/resources/Manifest.h"
#include "vcl/resources/ResourceId.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace vcl {

struct ResourceEntry {
    ResourceId Type;
    ResourceId Name;
    std::uint16_t Language = 0;
    std::span<const std::uint8_t> Data;
};

// A module's resources, keyed by type, name and language. The table only refers to the bytes:
// they must outlive it (an embedded table's bytes are static).
class ResourceTable {
public:
    ResourceTable() = default;
    explicit ResourceTable(std::vector<ResourceEntry> entries, ManifestRequests manifest = {})
        : entries_(std::move(entries)), manifest_(manifest) {}

    const std::vector<ResourceEntry>& Entries() const { return entries_; }
    // What the manifest among the entries asks, as the resource compiler read it.
    const ManifestRequests& Manifest() const { return manifest_; }

    // The bytes of the first entry of that type and name, in any language.
    std::optional<std::span<const std::uint8_t>> FindResource(const ResourceId& type,
                                                              const ResourceId& name) const;

private:
    std::vector<ResourceEntry> entries_;
    ManifestRequests manifest_;
};

} // namespace vcl
