#pragma once

#include "gdi/Types.h"
#include "vcl/Events.h"
#include "vcl/TComponent.h"
#include "vcl/accessibility/AccessibleDescription.h"
#include "vcl/accessibility/AccessibleText.h"
#include "vcl/graphics/TColor.h"
#include "vcl/graphics/TFont.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vcl {

class ControlHost;
class TWinControl;

// A visible element at a place on its parent: bounds in the parent's client coordinates, a
// colour, a font (the parent's unless set), mouse input in its own client coordinates.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    TWinControl* Parent() const { return parent_; }
    void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;

    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.Width(); }
    int Height() const { return bounds_.Height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    gdi::RECT BoundsRect() const { return bounds_; }
    gdi::RECT ClientRect() const { return {0, 0, Width(), Height()}; }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    // Visible itself and along every parent up to a form.
    bool Showing() const;

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFont* Font() const { return font_.get(); }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);

    // Asks for the control's area to be painted again when nothing else is waiting.
    void Invalidate();

    // The form whose window shows this control, or null.
    virtual ControlHost* Host() const;
    // Where the control's client (0, 0) lies on its form's window surface.
    gdi::POINT OriginOnForm() const;
    // The part of the form's surface where this control shows: its bounds, clipped by every
    // parent's client area.
    gdi::RECT VisibleRectOnForm() const;

    // Scales bounds and font by m / d, as for a stored layout read at another resolution.
    virtual void ChangeScale(int m, int d);

    // Input in client coordinates, routed by the form.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}

    TMouseMoveEvent OnMouseMove;

    // What assistive technology is told about the control: its role, name and states; the text
    // it shows, if any; the actions it can do, by name. None of these has effects.
    virtual AccessibleDescription Describe() const;
    virtual std::optional<AccessibleText> AccessibleContent() const { return std::nullopt; }
    virtual std::vector<std::string> AccessibleActions() const { return {}; }
    // Does action `index` of AccessibleActions as the user would; false when it cannot.
    virtual bool DoAccessibleAction(int index);

    // The parent's font changed; a control that takes its parent's font follows it.
    void ParentFontChanged();

protected:
    virtual void FontChanged();

private:
    TWinControl* parent_ = nullptr;
    gdi::RECT bounds_{};
    bool visible_ = true;
    TColor color_ = clBtnFace;
    std::unique_ptr<TFont> font_;
    bool parentFont_ = true;
    bool followingParent_ = false;
};

} // namespace vcl
