#pragma once

#include "ManifestReader.h"
#include "Resource.h"

#include <string>
#include <string_view>
#include <vector>

namespace rescomp {

// The C++ source that embeds the resources: their bytes as constant arrays and a function
// `const vcl::ResourceTable& <function>()` returning the table of them with what the manifest
// asks. `function` may be qualified with namespaces ("app::EmbeddedResources").
std::string WriteSource(const std::vector<Resource>& resources, const ManifestRequests& manifest,
                        std::string_view function);

// Whether `function` is an identifier that is no keyword, optionally qualified with namespaces
// that are such identifiers too.
bool IsQualifiedIdentifier(std::string_view function);

} // namespace rescomp
