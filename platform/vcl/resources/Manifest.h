#pragma once

#include <cstdint>
#include <span>

namespace vcl {

// Whether an application manifest asks for the themed common controls: the document must be
// well-formed, its root an assembly of the assembly namespace, and one of its
// dependency/dependentAssembly/assemblyIdentity elements must name the common controls at major
// version 6 or later. Anything else, malformed XML included, means visual styles stay off.
bool ManifestRequestsVisualStyles(std::span<const std::uint8_t> xml);

} // namespace vcl
