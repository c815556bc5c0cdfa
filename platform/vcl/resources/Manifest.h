#pragma once

namespace vcl {

// What the program's manifest (RT_MANIFEST 1) asks of the platform. It is read when the
// resources are compiled, so the program's start parses no XML: the resource compiler refuses a
// manifest that is not well-formed and writes this beside the table.
struct ManifestRequests {
    // The themed common controls, at major version 6 or later.
    bool VisualStyles = false;
};

} // namespace vcl
