#pragma once

#include "vcl/resources/ResourceTable.h"

namespace vcl {

// The resources embedded in the executable, generated at build time from the program's
// resource list.
const ResourceTable& EmbeddedResources();

} // namespace vcl
