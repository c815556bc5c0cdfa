#pragma once

#include "vcl/streams/FormObject.h"

#include <string>

namespace vcl {

// The text form of `root` in the conventional layout: two spaces of indent per level, one
// property per line. ParseTextForm reads it back to the same values. Throws EFilerError for
// what the text form cannot express (a name that is no identifier, a non-finite number).
std::string WriteTextForm(const FormObject& root);

} // namespace vcl
