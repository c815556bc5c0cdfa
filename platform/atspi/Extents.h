#pragma once

#include "gdi/Types.h"

#include <cstdint>

namespace vcl {
class TControl;
}

namespace atspi {

// Where AT-SPI coordinates start: the screen, the control's top-level window (its form's
// client area), or its parent.
enum class CoordType : std::uint32_t { Screen = 0, Window = 1, Parent = 2 };

// The form's client area on the screen, or its top-left corner where the window system cannot
// tell (a Wayland compositor tells no client); then screen and window coordinates agree.
gdi::POINT FormOriginOnScreen(const vcl::TControl& control);

// `rect`, in `control`'s client coordinates, in the coordinates `type` asks for.
gdi::RECT FromClient(const vcl::TControl& control, const gdi::RECT& rect, CoordType type);
// The point (x, y), given in the coordinates `type` names, in `control`'s client coordinates;
// one beyond the range of int is held at its end, outside every control.
gdi::POINT ToClient(const vcl::TControl& control, int x, int y, CoordType type);
// What of the control its window shows (its area within its parents' and the form's client
// area), in its client coordinates; what a reader is told of its place, and of its text's.
gdi::RECT ShownPart(const vcl::TControl& control);
// The control's area as its window shows it.
gdi::RECT ExtentsOf(const vcl::TControl& control, CoordType type);

} // namespace atspi
