#pragma once

#include "vcl/resources/ResourceTable.h"

namespace restest {

// The table embedded from fixtures/resources.list.
const vcl::ResourceTable& EmbeddedTestResources();

} // namespace restest
