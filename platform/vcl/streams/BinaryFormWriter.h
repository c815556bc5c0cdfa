#pragma once

#include "vcl/streams/FormObject.h"

#include <cstdint>
#include <vector>

namespace vcl {

// The binary form stream of `root`, each value in the type it holds; child positions and item
// indexes in the narrowest integer type. Throws EFilerError for what the format cannot hold
// (a name longer than 255 bytes, an integer wider than its type).
std::vector<std::uint8_t> WriteBinaryForm(const FormObject& root);

} // namespace vcl
