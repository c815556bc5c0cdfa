#include "vcl/controls/TButton.h"

#include "vcl/forms/TForm.h"
#include "vcl/graphics/StyleServices.h"
#include "vcl/rtti/ClassBuilder.h"

#include <algorithm>
#include <cstdint>

namespace vcl {
namespace {

using gdi::COLORREF;
using gdi::RGB;

void Fill(gdi::DeviceContext& dc, const gdi::RECT& rect, COLORREF color) {
    dc.FillRect(rect, {gdi::BS_SOLID, color});
}

// A one-pixel frame just inside `r`.
void Frame(gdi::DeviceContext& dc, const gdi::RECT& r, COLORREF topLeft, COLORREF bottomRight) {
    Fill(dc, {r.left, r.top, r.right, r.top + 1}, topLeft);
    Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
    Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

gdi::RECT Inflate(const gdi::RECT& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

// The clip rectangle of `dc` in its logical coordinates, wide enough not to overflow.
struct Span {
    std::int64_t Left, Top, Right, Bottom;
};

Span VisibleSpans(const gdi::DeviceContext& dc) {
    const gdi::RECT clip = dc.Clip();
    const gdi::POINT origin = dc.Origin();
    return {std::int64_t(clip.left) - origin.x, std::int64_t(clip.top) - origin.y,
            std::int64_t(clip.right) - origin.x, std::int64_t(clip.bottom) - origin.y};
}

// The first position at or after `from` of the every-other-pixel grid that starts at `start`.
std::int64_t FirstDot(std::int64_t start, std::int64_t from) {
    return from <= start ? start : start + (from - start + 1) / 2 * 2;
}

} // namespace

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
}

void TButton::Click() {
    if (TForm* form = ParentForm(); form != nullptr && modalResult_ != 0)
        form->SetModalResult(modalResult_);
    if (OnClick)
        OnClick(this);
}

void TButton::SetPressed(bool pressed) {
    if (pressed == pressed_)
        return;
    pressed_ = pressed;
    Invalidate();
}

void TButton::MouseDown(TMouseButton button, TShiftState, int, int) {
    if (button != mbLeft)
        return;
    if (TForm* form = ParentForm(); form != nullptr && CanFocus())
        form->SetActiveControl(this);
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
    if (StyleServices::Enabled())
        PaintThemedFrame(*dc);
    else
        PaintClassicFrame(*dc);
    gdi::RECT text = ClientRect();
    if (pressed_ && !StyleServices::Enabled())
        text = gdi::OffsetRect(text, 1, 1);
    dc->SelectFont(Font()->LogFont());
    dc->SetTextColor(ColorToRGB(clBtnText));
    dc->SetBkMode(gdi::TRANSPARENT);
    gdi::DrawTextW(dc, caption_.data(), int(caption_.size()), &text,
                   gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
    if (Focused())
        PaintFocusRect(*dc, Inflate(ClientRect(), -3));
}

void TButton::PaintThemedFrame(gdi::DeviceContext& dc) const {
    COLORREF face = RGB(225, 225, 225);
    COLORREF border = Focused() ? RGB(0, 120, 215) : RGB(173, 173, 173);
    if (pressed_) {
        face = RGB(204, 228, 247);
        border = RGB(0, 84, 153);
    } else if (hot_) {
        face = RGB(229, 241, 251);
        border = RGB(0, 120, 215);
    }
    const gdi::RECT r = ClientRect();
    Fill(dc, r, ColorToRGB(Parent() != nullptr ? Parent()->Color() : clBtnFace));
    Fill(dc, Inflate(r, -1), face);
    // The border skips its corner pixels, which rounds the button off slightly.
    Fill(dc, {r.left + 1, r.top, r.right - 1, r.top + 1}, border);
    Fill(dc, {r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, border);
    Fill(dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, border);
    Fill(dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, border);
}

void TButton::PaintClassicFrame(gdi::DeviceContext& dc) const {
    gdi::RECT r = ClientRect();
    Fill(dc, r, ColorToRGB(clBtnFace));
    if (Focused()) {
        Frame(dc, r, RGB(0, 0, 0), RGB(0, 0, 0));
        r = Inflate(r, -1);
    }
    if (pressed_) {
        Frame(dc, r, ColorToRGB(clBtnShadow), ColorToRGB(clBtnShadow));
        return;
    }
    Frame(dc, r, ColorToRGB(clBtnHighlight), ColorToRGB(cl3DDkShadow));
    const gdi::RECT inner = Inflate(r, -1);
    Frame(dc, inner, ColorToRGB(clBtnFace), ColorToRGB(clBtnShadow));
}

void TButton::PaintFocusRect(gdi::DeviceContext& dc, const gdi::RECT& r) const {
    // A dotted frame: every other pixel along each edge. Only the dots inside the clip are
    // visited, so a button of any size paints in a time that follows what can be seen.
    const COLORREF ink = RGB(0, 0, 0);
    const Span seen = VisibleSpans(dc);
    for (std::int64_t x = FirstDot(r.left, seen.Left);
         x < std::min<std::int64_t>(r.right, seen.Right); x += 2) {
        Fill(dc, {int(x), r.top, int(x) + 1, r.top + 1}, ink);
        Fill(dc, {int(x), r.bottom - 1, int(x) + 1, r.bottom}, ink);
    }
    for (std::int64_t y = FirstDot(r.top, seen.Top);
         y < std::min<std::int64_t>(r.bottom, seen.Bottom); y += 2) {
        Fill(dc, {r.left, int(y), r.left + 1, int(y) + 1}, ink);
        Fill(dc, {r.right - 1, int(y), r.right, int(y) + 1}, ink);
    }
}

} // namespace vcl
