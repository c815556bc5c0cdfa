#pragma once

#include "vcl/controls/TWinControl.h"
#include "vcl/graphics/TBitmap.h"

namespace vcl {

// Shows its picture 1:1 in its top-left corner, on its own colour where the picture does not
// reach.
class TImage : public TWinControl {
public:
    explicit TImage(TComponent* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    TBitmap& Picture() { return picture_; }

    AccessibleDescription Describe() const override;

protected:
    void PaintWindow(gdi::HDC dc) override;

private:
    TBitmap picture_;
};

} // namespace vcl
