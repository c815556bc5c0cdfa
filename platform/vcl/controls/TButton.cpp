/*
 * Turns mouse and key input into a pressed look and clicks, and paints the result. A left press
 * sets tracking_, moves keep pressed_ in step with the pointer, and the release clicks only inside
 * the client area; Space uses spaceDown_ in a similar way from key down to key up. Clicks from the
 * mouse, the keyboard and assistive technology meet in Click, which hands a non-zero modal result
 * to the form and then calls OnClick.
 */
#include "vcl/controls/TButton.h"

#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/controls/ControlHost.h"
#include "vcl/graphics/StyleServices.h"
#include "vcl/rtti/ClassBuilder.h"

namespace vcl {

const ClassInfo& TButton::StaticClass() {
    static const ClassInfo info = ClassBuilder<TButton>("TButton", &TWinControl::StaticClass())
                                      .Creatable()
                                      .Property("Caption", &TButton::SetCaption)
                                      .Event("OnClick", &TButton::OnClick)
                                      .Build();
    return info;
}

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 75, 25);
    SetTabStop(true);
}

void TButton::SetCaption(const UnicodeString& caption) {
    caption_ = caption;
    Invalidate();
    NotifyAccessibility(*this, AccessibleChange::Described);
}

// The modal result reaches the form before the handler runs, so OnClick has the last word and can
// set it back to 0 to keep the form open.
void TButton::Click() {
    if (ControlHost* host = Host(); host != nullptr && modalResult_ != 0)
        host->SetModalResult(modalResult_);
    if (OnClick)
        OnClick(this);
}

AccessibleDescription TButton::Describe() const {
    AccessibleDescription description = TWinControl::Describe();
    description.Role = AccessibleRole::PushButton;
    description.Name = caption_;
    return description;
}

bool TButton::DoAccessibleAction(int index) {
    const ControlHost* host = Host();
    // AccessibleActions lists one action, so 0 is the only valid index.
    if (index != 0 || host == nullptr || !host->AcceptsInput())
        return false;
    Click();
    return true;
}

void TButton::SetPressed(bool pressed) {
    // MouseMove comes here on each move while tracking; only a real change asks for a repaint.
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    Invalidate();
}

void TButton::MouseDown(TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft)
        return;
    if (ControlHost* host = Host(); host != nullptr && CanFocus())
        host->SetActiveControl(this);
    // Tracking starts even when the button cannot take the focus, so the release can still click.
    tracking_ = true;
    SetPressed(true);
}

void TButton::MouseMove(TShiftState shift, int x, int y) {
    if (tracking_)
        SetPressed(ClientRect().Contains(x, y));
    TWinControl::MouseMove(shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState, int x, int y) {
    if (button != mbLeft || !tracking_)
        return;
    // The press is over before Click runs, so a handler finds the button already released.
    tracking_ = false;
    SetPressed(false);
    if (ClientRect().Contains(x, y))
        Click();
}

void TButton::MouseEnter() {
    hot_ = true;
    Invalidate();
}

void TButton::MouseLeave() {
    hot_ = false;
    Invalidate();
}

void TButton::KeyDown(std::uint16_t& key, TShiftState) {
    if (key == VK_SPACE) {
        spaceDown_ = true;
        SetPressed(true);
    } else if (key == VK_RETURN) {
        Click();
    }
}

void TButton::KeyUp(std::uint16_t& key, TShiftState) {
    // A Space release counts only if its press arrived here and CancelKeys has not ended it since.
    if (key != VK_SPACE || !spaceDown_)
        return;
    spaceDown_ = false;
    SetPressed(false);
    Click();
}

void TButton::CancelKeys() {
    if (!spaceDown_)
        return;
    spaceDown_ = false;
    // A left press still held shows where the pointer is; it ends as it would have.
    if (!tracking_)
        SetPressed(false);
}

void TButton::PaintWindow(gdi::HDC dc) {
    StyleServices::ButtonState state;
    state.Pressed = pressed_;
    state.Hot = hot_;
    state.Focused = Focused();
    state.Behind = ColorToRGB(Parent() != nullptr ? Parent()->Color() : clBtnFace);
    StyleServices::PaintButtonFrame(*dc, ClientRect(), state);
    gdi::RECT text = StyleServices::ButtonContentRect(ClientRect(), state);
    dc->SelectFont(Font()->LogFont());
    dc->SetTextColor(ColorToRGB(clBtnText));
    dc->SetBkMode(gdi::TRANSPARENT);
    gdi::DrawTextW(dc, caption_.data(), int(caption_.size()), &text,
                   gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    if (state.Focused) {
        const gdi::RECT r = ClientRect();
        // The focus mark lies 3 pixels inside each edge: {3, 3, 72, 22} on a button of the default
        // 75 by 25.
        StyleServices::PaintFocusRect(*dc, {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
    }
}

} // namespace vcl
