#include "vcl/graphics/TPen.h"

namespace vcl {

void TPen::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TPen::SetWidth(int width) {
    if (width == width_)
        return;
    width_ = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

gdi::LogPen TPen::LogPen() const {
    return {style_ == psClear ? gdi::PS_NULL : gdi::PS_SOLID, width_, ColorToRGB(color_)};
}

} // namespace vcl
