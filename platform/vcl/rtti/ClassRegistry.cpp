/*
 * Keeps a process-wide list of classes by pointer, so each registered ClassInfo must outlive its
 * use.
 */
#include "vcl/rtti/ClassRegistry.h"

#include "vcl/Exceptions.h"
#include "vcl/rtti/ClassInfo.h"

#include <algorithm>
#include <string>
#include <vector>

namespace vcl {
namespace {

std::vector<const ClassInfo*>& Registered() {
    // Built on first call, so registering during static initialisation works in any order.
    static std::vector<const ClassInfo*> classes;
    return classes;
}

} // namespace

void RegisterClass(const ClassInfo& cls) {
    auto& classes = Registered();
    // Registering the same object twice has no effect.
    if (std::find(classes.begin(), classes.end(), &cls) == classes.end())
        classes.push_back(&cls);
}

const ClassInfo& FindClass(std::string_view name) {
    for (const ClassInfo* cls : Registered())
        if (cls->Name() == name)
            return *cls;
    throw EClassNotFound("class " + std::string(name) + " not found");
}

} // namespace vcl
