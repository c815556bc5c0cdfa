#pragma once

#include "vcl/controls/TControlCanvas.h"
#include "vcl/controls/TWinControl.h"

#include <memory>

namespace vcl {

// A control that paints itself on its Canvas in Paint.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    TControlCanvas* Canvas() const { return canvas_.get(); }

protected:
    virtual void Paint() {}
    // Attaches the paint device context to Canvas, calls Paint, detaches it again.
    void PaintWindow(gdi::HDC dc) override;

private:
    std::unique_ptr<TControlCanvas> canvas_;
};

} // namespace vcl
