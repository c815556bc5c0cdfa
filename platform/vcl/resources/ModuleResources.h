#pragma once

#include "vcl/resources/ResourceTable.h"

namespace vcl {

// The resources of the running module. Start-up installs the embedded table; tests may install
// their own. The table is not owned and must outlive its use; nullptr leaves an empty table.
void SetModuleResources(const ResourceTable* table);
const ResourceTable& ModuleResources();

} // namespace vcl
