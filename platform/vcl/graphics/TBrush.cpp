/*
 * Setters call Changed only when a value really differs, while LogBrush resolves the colour anew
 * at each call.
 */
#include "vcl/graphics/TBrush.h"

namespace vcl {

void TBrush::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_)
        return;
    style_ = style;
    // The old colour is lost: a brush made solid again stays white until SetColor.
    if (style == bsClear)
        color_ = clWhite;
    Changed();
}

gdi::LogBrush TBrush::LogBrush() const {
    return {style_ == bsClear ? gdi::BS_NULL : gdi::BS_SOLID, ColorToRGB(color_)};
}

} // namespace vcl
