#pragma once

#include "gdi/Objects.h"
#include "vcl/graphics/TColor.h"
#include "vcl/graphics/TGraphicsObject.h"

namespace vcl {

// The line style of a canvas: solid, one pixel wide, drawn in plain copy mode, black unless its
// colour is changed.
class TPen : public TGraphicsObject {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    gdi::LogPen LogPen() const;

private:
    TColor color_ = clBlack;
};

} // namespace vcl
