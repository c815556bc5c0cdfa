/*
 * Keeps a control's place, visibility, colour and font, and links it to its parent. Host,
 * OriginOnForm and VisibleRectOnForm climb the parent chain, and Invalidate uses them to tell the
 * form which area to paint again. Changes that assistive technology can notice are also reported
 * through NotifyAccessibility. The font reports back through FontChanged, where followingParent_
 * tells a copy of the parent's font from a font set on the control itself.
 */
#include "vcl/controls/TControl.h"

#include "base/MulDiv.h"
#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/controls/ControlHost.h"
#include "vcl/controls/TWinControl.h"
#include "vcl/rtti/ClassBuilder.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace vcl {
namespace {

// Where an extent from `start` ends; one that would run past the int range ends at its edge, so
// that any position and size a stored layout gives are representable.
int EndOf(int start, int extent) {
    // The sum is made in 64 bits, so it cannot overflow before it is capped. Start 10 with extent
    // -5 ends at 10; start 2147483000 with extent 1000 ends at 2147483647.
    const std::int64_t end = std::int64_t(start) + std::max(extent, 0);
    return int(std::min<std::int64_t>(end, std::numeric_limits<int>::max()));
}

} // namespace

const ClassInfo& TControl::StaticClass() {
    // Built once, on the first call. The base class is passed as a function, so no order of static
    // initialisation matters.
    static const ClassInfo info = ClassBuilder<TControl>("TControl", &TComponent::StaticClass())
                                      .Property("Left", &TControl::SetLeft)
                                      .Property("Top", &TControl::SetTop)
                                      .Property("Width", &TControl::SetWidth)
                                      .Property("Height", &TControl::SetHeight)
                                      .Property("Visible", &TControl::SetVisible)
                                      .Property("Color", &TControl::SetColor)
                                      .Property("ParentFont", &TControl::SetParentFont)
                                      .Nested("Font", &TControl::Font)
                                      .Event("OnMouseMove", &TControl::OnMouseMove)
                                      .Build();
    return info;
}

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    font_->OnChange = [this] { FontChanged(); };
}

// Leaving the parent here keeps it from holding a pointer to a destroyed control.
TControl::~TControl() {
    NotifyAccessibleDestroyed(*this);
    SetParent(nullptr);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_)
        return;
    if (parent_ != nullptr) {
        // The old area must be invalidated while parent_ is still set, because both the host and
        // the rectangle are found through it.
        Invalidate();
        parent_->RemoveControl(this);
        NotifyAccessibility(*parent_, AccessibleChange::Children);
    }
    // Set before the steps below: the parent's font and the new area are both looked up through
    // parent_.
    parent_ = parent;
    if (parent_ != nullptr) {
        parent_->InsertControl(this);
        ParentFontChanged();
        Invalidate();
        NotifyAccessibility(*parent_, AccessibleChange::Children);
    }
}

// A parent that is not a TWinControl is ignored, and the current parent stays.
void TControl::SetParentComponent(TComponent* parent) {
    if (auto* container = dynamic_cast<TWinControl*>(parent))
        SetParent(container);
}

void TControl::SetBounds(int left, int top, int width, int height) {
    const gdi::RECT bounds{left, top, EndOf(left, width), EndOf(top, height)};
    if (bounds == bounds_)
        return;
    // Invalidated before and after the change, so that both the area left behind and the new one
    // are painted again.
    Invalidate();
    bounds_ = bounds;
    Invalidate();
    NotifyAccessibility(*this, AccessibleChange::Bounds);
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_)
        return;
    visible_ = visible;
    // The parent is invalidated rather than the control, since the parent has to fill the place a
    // hidden control leaves.
    if (parent_ != nullptr)
        parent_->Invalidate();
    NotifyAccessibility(*this, AccessibleChange::Described);
}

// Visible reports the control's own flag alone; Showing also needs visible parents and a form that
// is on the screen.
AccessibleDescription TControl::Describe() const {
    AccessibleDescription description;
    const ControlHost* host = Host();
    description.States.Add(AccessibleState::Enabled)
        .Add(AccessibleState::Sensitive)
        .Set(AccessibleState::Visible, visible_)
        .Set(AccessibleState::Showing, Showing() && host != nullptr && host->IsShown());
    return description;
}

bool TControl::DoAccessibleAction(int) {
    return false;
}

bool TControl::Showing() const {
    if (!visible_)
        return false;
    // The chain must end at something with a host. A plain control without a parent has none, so
    // it does not show even when visible_ is true.
    return parent_ == nullptr ? Host() != nullptr : parent_->Showing();
}

void TControl::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Invalidate();
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!parentFont_ || parent_ == nullptr)
        return;
    // Assigning the font leads to FontChanged, which would clear parentFont_ and end the following
    // if this flag were not set.
    followingParent_ = true;
    font_->Assign(*parent_->Font());
    followingParent_ = false;
}

void TControl::FontChanged() {
    // A font set on the control itself stops it following its parent's.
    if (!followingParent_)
        parentFont_ = false;
    Invalidate();
}

void TControl::Invalidate() {
    if (ControlHost* host = Host())
        host->InvalidateRect(VisibleRectOnForm());
}

ControlHost* TControl::Host() const {
    return parent_ == nullptr ? nullptr : parent_->Host();
}

// The topmost control counts as (0, 0) whatever its own Left and Top are; below it, each level
// adds its offset.
gdi::POINT TControl::OriginOnForm() const {
    if (parent_ == nullptr)
        return {0, 0};
    const gdi::POINT parentOrigin = parent_->OriginOnForm();
    return {parentOrigin.x + Left(), parentOrigin.y + Top()};
}

// With a parent that shows from x 50 to 150, a child at Left 90 and 20 wide spans 140 to 160 and
// is clipped to 140 to 150.
gdi::RECT TControl::VisibleRectOnForm() const {
    const gdi::POINT origin = OriginOnForm();
    const gdi::RECT own = gdi::OffsetRect(ClientRect(), origin.x, origin.y);
    return parent_ == nullptr ? own : gdi::IntersectRect(own, parent_->VisibleRectOnForm());
}

void TControl::ChangeScale(int m, int d) {
    SetBounds(base::MulDiv(Left(), m, d), base::MulDiv(Top(), m, d), base::MulDiv(Width(), m, d),
              base::MulDiv(Height(), m, d));
    // Only a font of the control's own is scaled. Changing one that follows the parent would count
    // as setting it here and stop the following. At 144 / 96, a width of 80 becomes 120.
    if (!parentFont_)
        font_->SetHeight(base::MulDiv(font_->Height(), m, d));
}

void TControl::MouseDown(TMouseButton, TShiftState, int, int) {}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton, TShiftState, int, int) {}

} // namespace vcl
