#include "vcl/controls/TCustomControl.h"

#include "vcl/rtti/ClassBuilder.h"

namespace vcl {

const ClassInfo& TCustomControl::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<TCustomControl>("TCustomControl", &TWinControl::StaticClass()).Build();
    return info;
}

TCustomControl::TCustomControl(TComponent* owner)
    : TWinControl(owner), canvas_(std::make_unique<TControlCanvas>(*this)) {}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(gdi::HDC dc) {
    canvas_->AttachPaintHandle(dc);
    // The paint's device context ends with the paint, also when Paint fails.
    try {
        Paint();
    } catch (...) {
        canvas_->DetachPaintHandle();
        throw;
    }
    canvas_->DetachPaintHandle();
}

} // namespace vcl
