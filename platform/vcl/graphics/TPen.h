#pragma once

#include "gdi/Objects.h"
#include "vcl/graphics/TColor.h"
#include "vcl/graphics/TGraphicsObject.h"

namespace vcl {

enum TPenStyle { psSolid, psClear };
enum TPenMode { pmCopy };

// The line style of a canvas: black, solid, one pixel wide, plain copy mode unless changed.
class TPen : public TGraphicsObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }

    gdi::LogPen LogPen() const;

private:
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
};

} // namespace vcl
