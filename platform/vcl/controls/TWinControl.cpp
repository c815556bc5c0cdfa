/*
 * Keeps a control's children in one vector and reaches the window only through the ControlHost
 * that Host() finds. The vector's order is the stacking order, so ControlAtPos walks it from the
 * back, while ForEachControl, font changes and scaling walk it from the front. Without a host,
 * Focused is false, AimDeviceContext does nothing and GetDeviceContext throws.
 */
#include "vcl/controls/TWinControl.h"

#include "vcl/Exceptions.h"
#include "vcl/controls/ControlHost.h"
#include "vcl/rtti/ClassBuilder.h"

#include <algorithm>

namespace vcl {

const ClassInfo& TWinControl::StaticClass() {
    static const ClassInfo info = ClassBuilder<TWinControl>("TWinControl", &TControl::StaticClass())
                                      .Property("TabOrder", &TWinControl::SetTabOrder)
                                      .Property("TabStop", &TWinControl::SetTabStop)
                                      .Build();
    return info;
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

// The loop looks up the last child afresh on each pass, because a deletion shrinks the vector and
// would invalidate an iterator held across it.
TWinControl::~TWinControl() {
    // Children go with their parent; each leaves this list and its owner's on the way.
    while (!controls_.empty())
        delete controls_.back();
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
}

void TWinControl::RemoveControl(TControl* control) {
    std::erase(controls_, control);
    // The host may still point to the control as its hover, capture or active control, and has to
    // let go of it.
    if (ControlHost* host = Host())
        host->ControlRemoved(control);
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* control = *it;
        // Skipping a hidden container skips everything inside it as well.
        if (!control->Visible() || !control->BoundsRect().Contains(x, y))
            continue;
        // The point is moved into the container's own coordinates: with the container at (10, 20),
        // the point (15, 27) is looked up as (5, 7). If no inner child takes it, the container
        // itself is the hit.
        if (auto* container = dynamic_cast<TWinControl*>(control))
            if (TControl* inner = container->ControlAtPos(x - control->Left(), y - control->Top()))
                return inner;
        return control;
    }
    return nullptr;
}

// `visit` must not add or remove children of a control being walked, since that would invalidate
// the loop's iterators.
void TWinControl::ForEachControl(const std::function<void(TControl&)>& visit) const {
    for (TControl* control : controls_) {
        visit(*control);
        if (const auto* container = dynamic_cast<const TWinControl*>(control))
            container->ForEachControl(visit);
    }
}

AccessibleDescription TWinControl::Describe() const {
    AccessibleDescription description = TControl::Describe();
    description.States.Set(AccessibleState::Focusable, CanFocus())
        .Set(AccessibleState::Focused, Focused());
    return description;
}

bool TWinControl::Focused() const {
    const ControlHost* host = Host();
    return host != nullptr && host->IsActive() && host->ActiveControl() == this;
}

void TWinControl::PaintHandler(gdi::DeviceContext& dc) {
    EraseBackground(&dc);
    PaintWindow(&dc);
}

std::unique_ptr<gdi::DeviceContext> TWinControl::GetDeviceContext() const {
    ControlHost* host = Host();
    if (host == nullptr)
        throw EOutOfResources("control " + Name() + " has no window to draw on");
    return host->DeviceContextFor(*this);
}

void TWinControl::AimDeviceContext(gdi::DeviceContext& dc) const {
    if (ControlHost* host = Host())
        host->AimDeviceContext(dc, *this);
}

void TWinControl::EraseBackground(gdi::HDC dc) {
    dc->FillRect(ClientRect(), {gdi::BS_SOLID, ColorToRGB(Color())});
}

void TWinControl::PaintWindow(gdi::HDC) {}

void TWinControl::KeyDown(std::uint16_t&, TShiftState) {}

void TWinControl::KeyUp(std::uint16_t&, TShiftState) {}

void TWinControl::FocusChanged(bool) {
    Invalidate();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* control : controls_)
        control->ParentFontChanged();
}

void TWinControl::ChangeScale(int m, int d) {
    TControl::ChangeScale(m, d);
    for (TControl* control : controls_)
        control->ChangeScale(m, d);
}

} // namespace vcl
