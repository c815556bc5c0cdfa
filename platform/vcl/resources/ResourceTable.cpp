/*
 * Looks resources up by a linear scan in entry order; the span returned refers to the entry's
 * bytes without copying them.
 */
#include "vcl/resources/ResourceTable.h"

#include <algorithm>

namespace vcl {

std::optional<std::span<const std::uint8_t>>
ResourceTable::FindResource(const ResourceId& type, const ResourceId& name) const {
    const auto found = std::ranges::find_if(
        entries_, [&](const ResourceEntry& e) { return e.Type == type && e.Name == name; });
    if (found == entries_.end())
        return std::nullopt;
    return found->Data;
}

} // namespace vcl
