#pragma once

#include "vcl/graphics/TCanvas.h"

#include <memory>

namespace vcl {

class TWinControl;

// The canvas of a control: draws on the control's part of its form's window surface. While the
// control is painted it draws through the paint device context. Otherwise it gets its own on
// demand, so drawing shows as soon as the form presents, without a paint request; that device
// context takes the control's current place and clip at every use, and lives until
// FreeDeviceContexts, which the message loop calls at the end of every dispatch.
class TControlCanvas : public TCanvas {
public:
    explicit TControlCanvas(const TWinControl& control);
    ~TControlCanvas() override;

    void AttachPaintHandle(gdi::HDC dc);
    void DetachPaintHandle();

protected:
    void CreateHandle() override;
    void HandleRequested() override;

private:
    friend void FreeDeviceContexts();
    void FreeHandle();

    const TWinControl& control_;
    std::unique_ptr<gdi::DeviceContext> own_;
};

// Ends every device context that control canvases made for themselves.
void FreeDeviceContexts();

} // namespace vcl
