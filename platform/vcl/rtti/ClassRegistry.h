#pragma once

#include <string_view>

namespace vcl {

class ClassInfo;

// Component classes that a stored layout may create by name.
void RegisterClass(const ClassInfo& cls);
// The registered class of that name; throws EClassNotFound naming it.
const ClassInfo& FindClass(std::string_view name);

} // namespace vcl
