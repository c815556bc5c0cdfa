#pragma once

#include <cstdint>
#include <span>

namespace rescomp {

// What an application manifest asks of the platform, written into the embedded table.
struct ManifestRequests {
    // The themed common controls: the root is an assembly of the assembly namespace, and one of
    // its dependency/dependentAssembly/assemblyIdentity elements names the common controls at
    // major version 6 or later.
    bool VisualStyles = false;
};

// Throws RescompError saying where and why `xml` is not a well-formed document, without the
// file's name: the caller adds it.
ManifestRequests ReadManifest(std::span<const std::uint8_t> xml);

} // namespace rescomp
