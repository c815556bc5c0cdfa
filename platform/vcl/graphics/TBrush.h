#pragma once

#include "gdi/Objects.h"
#include "vcl/graphics/TColor.h"
#include "vcl/graphics/TGraphicsObject.h"

namespace vcl {

enum TBrushStyle { bsSolid, bsClear };

// The fill of a canvas: solid white unless changed. A clear brush fills nothing and makes text
// output transparent; making a brush clear also sets its colour to white.
class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);

    gdi::LogBrush LogBrush() const;

private:
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

} // namespace vcl
