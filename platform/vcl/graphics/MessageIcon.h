#pragma once

#include "gdi/Surface.h"

namespace vcl {

// The kind of a message box, which its icon shows.
enum TMsgDlgType { mtWarning, mtError, mtInformation };

// Paints the icon of a message box of `type` over the whole of `picture`, smoothed against what
// the picture holds already: a red disc with a white cross for an error, a yellow triangle with
// an exclamation mark for a warning, a blue disc with an "i" for information.
void PaintMessageIcon(gdi::Surface& picture, TMsgDlgType type);

} // namespace vcl
