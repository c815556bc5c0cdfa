#pragma once

#include "vcl/Unicode.h"
#include "vcl/controls/TWinControl.h"

namespace vcl {

// A push button with a caption. A left press and release inside it clicks it; so do Space (on
// release) and Enter while it has the focus, and Escape anywhere on its form when it is the
// form's Cancel button. A click of a button with a modal result ends its modal form with that
// result. It looks normal, hot (pointer over it), pressed or focused, in the themed or the
// classic look.
class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    bool Pressed() const { return pressed_; }
    bool Hot() const { return hot_; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result) { modalResult_ = result; }
    bool Cancel() const { return cancel_; }
    void SetCancel(bool cancel) { cancel_ = cancel; }

    // Fires OnClick.
    virtual void Click();
    TNotifyEvent OnClick;

    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyUp(std::uint16_t& key, TShiftState shift) override;
    // A Space press cut short this way does not click, as a left press released outside does not.
    void CancelKeys() override;

    // A push button named by its caption, whose one action, "click", clicks it.
    AccessibleDescription Describe() const override;
    std::vector<std::string> AccessibleActions() const override { return {"click"}; }
    // Clicks the button unless a modal form blocks its form.
    bool DoAccessibleAction(int index) override;

protected:
    void PaintWindow(gdi::HDC dc) override;

private:
    void SetPressed(bool pressed);

    UnicodeString caption_;
    bool pressed_ = false;
    bool hot_ = false;
    bool tracking_ = false; // a left press began inside and has not been released
    bool spaceDown_ = false;
    int modalResult_ = 0;
    bool cancel_ = false;
};

} // namespace vcl
