#pragma once

#include "vcl/streams/FormObject.h"

#include <cstdint>
#include <span>

namespace vcl {

// Parses a whole binary form stream ("TPF0" and one object). Throws EReadError naming what is
// wrong, where (byte offset) and in which object or property, for any malformed input; it
// never reads outside `stream`.
FormObject ReadBinaryForm(std::span<const std::uint8_t> stream);

} // namespace vcl
