/*
 * Stores a pen's colour, announcing only real changes, and describes it to GDI.
 */
#include "vcl/graphics/TPen.h"

namespace vcl {

void TPen::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

gdi::LogPen TPen::LogPen() const {
    return {gdi::PS_SOLID, ColorToRGB(color_)};
}

} // namespace vcl
