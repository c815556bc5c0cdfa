#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/Types.h"

#include <memory>

namespace vcl {

class TControl;
class TWinControl;

// The top-level window a tree of controls shows on, as the controls need it: a form, which
// implements this, so that controls reach their form without depending on forms.
class ControlHost {
public:
    // On the screen.
    virtual bool IsShown() const = 0;
    // Whether input reaches the window now: not while another one runs modally.
    virtual bool AcceptsInput() const = 0;
    // Whether the window is the active one, with the keyboard focus.
    virtual bool IsActive() const = 0;
    // Asks for `rect` (in the window's client coordinates) to be painted again.
    virtual void InvalidateRect(const gdi::RECT& rect) = 0;

    // The control that has the keyboard focus while the window is active, or null.
    virtual TWinControl* ActiveControl() const = 0;
    virtual void SetActiveControl(TWinControl* control) = 0;
    // Ends the window's modal run with `result`; 0 keeps it running.
    virtual void SetModalResult(int result) = 0;

    // A device context on the window's surface for `control`, aimed as AimDeviceContext does.
    virtual std::unique_ptr<gdi::DeviceContext> DeviceContextFor(const TWinControl& control) = 0;
    // Points `dc` at the window's current surface, at `control`'s origin and clipped to where it
    // shows, and makes what it draws part of what is presented next.
    virtual void AimDeviceContext(gdi::DeviceContext& dc, const TWinControl& control) = 0;

    // `control` left the tree: the host forgets it as the focused, hovered or capturing control.
    virtual void ControlRemoved(const TControl* control) = 0;

protected:
    ~ControlHost() = default;
};

} // namespace vcl
