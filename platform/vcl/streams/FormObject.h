#pragma once

#include "vcl/streams/FormValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vcl {

// The filer flags that may precede an object in a stream.
enum FilerFlag : std::uint8_t {
    ffInherited = 1, // the object comes from an ancestor layout
    ffChildPos = 2,  // a child position is stored
    ffInline = 4,    // the object is an embedded frame
};

inline constexpr std::uint8_t AllFilerFlags = ffInherited | ffChildPos | ffInline;

// One object of a stored layout: a component with its properties and the objects nested in it.
struct FormObject {
    std::string ClassName{};
    std::string Name{};
    std::uint8_t Flags = 0;    // FilerFlag bits
    std::int64_t ChildPos = 0; // meaningful with ffChildPos only
    std::vector<FormProperty> Properties{};
    std::vector<FormObject> Children{};
    std::size_t Offset = 0; // where the object starts in the binary stream it was read from
};

} // namespace vcl
