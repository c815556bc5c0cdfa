/*
 * Switches a canvas between a borrowed paint device context and one it owns in own_. Canvases with
 * their own are kept in a shared list, which FreeDeviceContexts empties from the back.
 */
#include "vcl/controls/TControlCanvas.h"

#include "vcl/controls/TWinControl.h"

#include <algorithm>
#include <vector>

namespace vcl {
namespace {

// The canvases that hold a device context of their own.
std::vector<TControlCanvas*>& CanvasesWithOwnHandle() {
    static std::vector<TControlCanvas*> canvases;
    return canvases;
}

} // namespace

TControlCanvas::TControlCanvas(const TWinControl& control) : control_(control) {}

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::AttachPaintHandle(gdi::HDC dc) {
    FreeHandle();
    SetHandle(dc);
}

void TControlCanvas::DetachPaintHandle() {
    SetHandle(nullptr);
}

void TControlCanvas::FreeHandle() {
    // The canvas lets go of the handle before own_ is destroyed, so it never points at a dead
    // device context.
    SetHandle(nullptr);
    if (own_)
        std::erase(CanvasesWithOwnHandle(), this);
    own_.reset();
}

void TControlCanvas::CreateHandle() {
    own_ = control_.GetDeviceContext();
    CanvasesWithOwnHandle().push_back(this);
    SetHandle(own_.get());
}

void TControlCanvas::HandleRequested() {
    // A paint handle is left as it is; AttachPaintHandle has already cleared own_.
    if (own_)
        control_.AimDeviceContext(*own_);
}

void FreeDeviceContexts() {
    // Freeing takes each canvas out of the list.
    while (!CanvasesWithOwnHandle().empty())
        CanvasesWithOwnHandle().back()->FreeHandle();
}

} // namespace vcl
