#include "vcl/controls/TControlCanvas.h"

#include "vcl/controls/TWinControl.h"

namespace vcl {

TControlCanvas::TControlCanvas(const TWinControl& control) : control_(control) {}

TControlCanvas::~TControlCanvas() {
    SetHandle(nullptr);
}

void TControlCanvas::AttachPaintHandle(gdi::HDC dc) {
    FreeHandle();
    SetHandle(dc);
}

void TControlCanvas::DetachPaintHandle() {
    SetHandle(nullptr);
}

void TControlCanvas::FreeHandle() {
    SetHandle(nullptr);
    own_.reset();
}

void TControlCanvas::CreateHandle() {
    own_ = control_.GetDeviceContext();
    SetHandle(own_.get());
}

} // namespace vcl
