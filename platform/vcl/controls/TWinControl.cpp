#include "vcl/controls/TWinControl.h"

#include "vcl/Exceptions.h"
#include "vcl/forms/TForm.h"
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
    if (TForm* form = ParentForm())
        form->ControlRemoved(control);
}

TControl* TWinControl::ControlAtPos(int x, int y) const {
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* control = *it;
        if (!control->Visible() || !control->BoundsRect().Contains(x, y))
            continue;
        if (auto* container = dynamic_cast<TWinControl*>(control))
            if (TControl* inner = container->ControlAtPos(x - control->Left(), y - control->Top()))
                return inner;
        return control;
    }
    return nullptr;
}

AccessibleDescription TWinControl::Describe() const {
    AccessibleDescription description = TControl::Describe();
    description.States.Set(AccessibleState::Focusable, CanFocus())
        .Set(AccessibleState::Focused, Focused());
    return description;
}

bool TWinControl::Focused() const {
    const TForm* form = ParentForm();
    return form != nullptr && form->ActiveControl() == this;
}

void TWinControl::PaintHandler(gdi::DeviceContext& dc) {
    EraseBackground(&dc);
    PaintWindow(&dc);
}

std::unique_ptr<gdi::DeviceContext> TWinControl::GetDeviceContext() const {
    TForm* form = ParentForm();
    if (form == nullptr)
        throw EOutOfResources("control " + Name() + " has no window to draw on");
    return form->DeviceContextFor(*this);
}

void TWinControl::AimDeviceContext(gdi::DeviceContext& dc) const {
    if (TForm* form = ParentForm())
        form->AimDeviceContext(dc, *this);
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
