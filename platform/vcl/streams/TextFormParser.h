#pragma once

#include "vcl/streams/FormObject.h"

#include <string_view>

namespace vcl {

// Parses the text form ("object Form1: TForm1 ... end"). Integers get the narrowest type,
// strings the type FormValue::Text chooses, floats the type their suffix names (none:
// Extended, s: Single, f: Double, d: Date, c: Currency). Throws EReadError with line and
// column.
FormObject ParseTextForm(std::string_view text);

} // namespace vcl
