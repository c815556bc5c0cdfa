#pragma once

#include "base/IconImage.h"
#include "vcl/resources/ResourceTable.h"

#include <optional>

namespace vcl {

// The picture of the group icon `name`: its 32 x 32 image, else its largest. Decodes the classic
// icon DIB (32-bit with alpha; 24, 8, 4 and 1-bit through the AND mask). A missing group, an
// entry that points nowhere, or an image that is cut short, malformed or stored as PNG gives
// nothing.
std::optional<base::IconImage> LoadIconImage(const ResourceTable& table, const ResourceId& name);

} // namespace vcl
