#pragma once

#include "vcl/graphics/TCanvas.h"

#include <memory>

namespace vcl {

class TWinControl;

// The canvas of a control: draws on the control's part of its form's window surface. While the
// control is painted it draws through the paint device context; otherwise it gets its own on
// demand, so drawing shows as soon as the form presents, without a paint request.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(const TWinControl& control);
    ~TControlCanvas() override;

    void AttachPaintHandle(gdi::HDC dc);
    void DetachPaintHandle();
    // Drops the device context, for instance when the window surface is replaced.
    void FreeHandle();

protected:
    void CreateHandle() override;

private:
    const TWinControl& control_;
    std::unique_ptr<gdi::DeviceContext> own_;
};

} // namespace vcl
