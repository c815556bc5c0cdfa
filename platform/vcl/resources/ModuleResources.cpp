/*
 * Holds the current table in an atomic pointer that falls back to an empty table, never null.
 */
#include "vcl/resources/ModuleResources.h"

#include <atomic>

namespace vcl {
namespace {

const ResourceTable emptyTable;
std::atomic<const ResourceTable*> current{&emptyTable};

} // namespace

void SetModuleResources(const ResourceTable* table) {
    current = table ? table : &emptyTable;
}

const ResourceTable& ModuleResources() {
    return *current;
}

} // namespace vcl
