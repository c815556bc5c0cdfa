#pragma once

#include "gdi/Gdi.h"
#include "vcl/controls/TControl.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vcl {

// Virtual key codes of the keys the controls handle.
enum : std::uint16_t { VK_TAB = 0x09, VK_RETURN = 0x0D, VK_ESCAPE = 0x1B, VK_SPACE = 0x20 };

// A control that holds child controls and can take the keyboard focus. Children lie in the
// order they joined: later ones above earlier ones. Destroying it destroys its children.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    int ControlCount() const { return int(controls_.size()); }
    TControl* Controls(int index) const { return controls_[std::size_t(index)]; }
    // The topmost visible child whose bounds hold the client point, searched from the top of the
    // order and down into child containers; null when the point is on this control itself.
    TControl* ControlAtPos(int x, int y) const;
    // Calls `visit` for every control below this one, depth first: each child in the children's
    // order, and before the next one every control below it.
    void ForEachControl(const std::function<void(TControl&)>& visit) const;

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop) { tabStop_ = tabStop; }
    // Whether the control has the keyboard focus: it is its window's active control and that
    // window is active.
    bool Focused() const;
    bool CanFocus() const { return tabStop_ && Showing(); }

    // Paints the control's area: erase the background, then the content. `dc` has the control's
    // client origin and clip.
    void PaintHandler(gdi::DeviceContext& dc);
    // A device context on the form's window surface, at the control's origin and clipped to where
    // it shows. Throws EOutOfResources when the control is on no form.
    virtual std::unique_ptr<gdi::DeviceContext> GetDeviceContext() const;
    // Points `dc` at where the control shows now: its form's current surface, its origin, its
    // clip. Does nothing when the control is on no form.
    void AimDeviceContext(gdi::DeviceContext& dc) const;

    virtual void KeyDown(std::uint16_t& key, TShiftState shift);
    virtual void KeyUp(std::uint16_t& key, TShiftState shift);
    // The control got or lost the keyboard focus: it became or stopped being the active
    // control of an active window, or its window was activated or deactivated.
    virtual void FocusChanged(bool focused);
    // The form's window lost the keyboard focus while this control had it: a key held now goes
    // up in another window, or is reported going up here when it no longer means anything, so
    // what a held key began must end without acting. The control keeps the form's focus.
    virtual void CancelKeys() {}

    void ChangeScale(int m, int d) override;
    AccessibleDescription Describe() const override;

protected:
    virtual void EraseBackground(gdi::HDC dc);
    virtual void PaintWindow(gdi::HDC dc);
    void FontChanged() override;

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> controls_; // not owned: owners are components, see ~TWinControl
    int tabOrder_ = -1;
    bool tabStop_ = false;
};

} // namespace vcl
