#pragma once

#include "vcl/Unicode.h"
#include "vcl/controls/ControlHost.h"
#include "vcl/controls/TWinControl.h"
#include "wsi/WindowSystem.h"

#include <memory>
#include <optional>

namespace vcl {

class TButton;

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };

// A sizeable frame, or a fixed one for a dialog, which the window system keeps above the main
// form.
enum TFormBorderStyle { bsSizeable, bsDialog };

// What ended a modal form: 0 while it runs.
using TModalResult = int;
enum : TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A top-level window with child controls. Its client area is a surface of the window system;
// invalidated parts are painted, children above their parents and later children above earlier
// ones, when no input is waiting, and whatever was drawn is presented at the end of each
// dispatch.
//
// A form class with a stored layout reads it by calling ReadStoredLayout first in its
// constructor: the layout sets the form's properties, creates its components and assigns the
// published fields and handlers of the derived class, which exist only from then on.
class TForm : public TWinControl, public ControlHost {
public:
    // A bare form without a stored layout (what the layout-less construction "CreateNew" gives).
    explicit TForm(TComponent* owner);
    ~TForm() override;

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    const UnicodeString& Caption() const { return caption_; }
    void SetCaption(const UnicodeString& caption);
    // The window system draws the frame around the client area and does not tell its size, so a
    // form's bounds are its client area: the extents SetBounds takes, and the Width and Height a
    // stored layout may give, are the client area's, as ClientWidth and ClientHeight are.
    int ClientWidth() const { return TControl::Width(); }
    int ClientHeight() const { return TControl::Height(); }
    void SetClientWidth(int width) { SetBounds(Left(), Top(), width, ClientHeight()); }
    void SetClientHeight(int height) { SetBounds(Left(), Top(), ClientWidth(), height); }
    void SetBounds(int left, int top, int width, int height) override;
    // A form's Width and Height would be its outer size, which it does not know.
    int Width() const = delete;
    int Height() const = delete;
    // The resolution the stored layout was made for; it is scaled to the screen's when read.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    // Three stored properties are kept as the layout gives them and change nothing: the text
    // height the layout was made with (it is scaled by PixelsPerInch alone), the order in which
    // older versions of the library created forms (there is one order), and where the window
    // should go (the window system places it, as poDefaultPosOnly asks).
    int TextHeight() const { return textHeight_; }
    void SetTextHeight(int height) { textHeight_ = height; }
    bool OldCreateOrder() const { return oldCreateOrder_; }
    void SetOldCreateOrder(bool old) { oldCreateOrder_ = old; }
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    // Takes effect when the window is made.
    void SetBorderStyle(TFormBorderStyle style) { borderStyle_ = style; }

    void Show();
    // Shows the form and runs the message loop until it has a modal result, which it returns;
    // meanwhile input to every other form is dropped, while paints and timers go on.
    TModalResult ShowModal();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) override { modalResult_ = result; }
    // Closing a modal form ends it with mrCancel; closing the application's main form ends the
    // application.
    void Close();
    bool IsShown() const override { return shown_; }
    bool AcceptsInput() const override;
    // Whether the window system says the form's window has the keyboard focus. The active
    // control has the focus only while the form is active: it loses it when the window is
    // deactivated and gets it back when the window is activated again.
    bool IsActive() const override { return active_; }

    TWinControl* ActiveControl() const override { return activeControl_; }
    void SetActiveControl(TWinControl* control) override;

    ControlHost* Host() const override { return const_cast<TForm*>(this); }
    // Where the client area lies on the screen, where the window system can tell.
    std::optional<gdi::POINT> ScreenOrigin() const;

    // A frame, or a dialog for a fixed form, named by its caption; active while its window has
    // the keyboard focus, modal while it runs modally.
    AccessibleDescription Describe() const override;

    // Makes the form's window, hidden, unless it has one already; the form makes it itself when
    // it first needs it.
    void MakeWindow();
    bool HasWindow() const { return window_ != nullptr; }
    // Whether `window` is this form's window.
    bool HasWindow(const wsi::Window* window) const { return window_ && window_.get() == window; }

    void InvalidateRect(const gdi::RECT& rect) override;
    bool PaintPending() const { return !invalid_.IsEmpty(); }
    void PaintInvalid();
    void PresentChanges();
    std::unique_ptr<gdi::DeviceContext> DeviceContextFor(const TWinControl& control) override;
    void AimDeviceContext(gdi::DeviceContext& dc, const TWinControl& control) override;

    void HandleEvent(const wsi::Event& event);
    void ControlRemoved(const TControl* control) override;

    void Loaded() override;

protected:
    // Reads the layout stored under the class's name in upper case (TFORM1 for TForm1); throws
    // EResNotFound naming it when the executable has none.
    void ReadStoredLayout();
    // Whether erasing the form fills it with its Color and nothing else, so that the window
    // system may show that colour itself wherever no control lies.
    virtual bool PlainBackground() const { return true; }

private:
    // The window, made on first need.
    wsi::Window& Window();
    void RouteMouse(const wsi::Event& event);
    void RouteKey(const wsi::Event& event);
    void WindowResized(int width, int height);
    bool LetWindowShowBackground();
    gdi::RECT ControlsExtent() const;
    gdi::RECT PaintedExtent();
    void WindowActivated();
    void WindowDeactivated();
    wsi::WindowParams MakeWindowParams() const;
    void UpdateHover(TControl* control);
    void SelectFirst();
    void SelectNext();
    TControl* TargetAt(int x, int y);
    TButton* CancelButton() const;

    UnicodeString caption_;
    int pixelsPerInch_;
    int textHeight_ = 0;
    bool oldCreateOrder_ = false;
    TPosition position_ = poDefaultPosOnly;
    TFormBorderStyle borderStyle_ = bsSizeable;
    TModalResult modalResult_ = mrNone;
    bool modal_ = false;
    std::unique_ptr<wsi::Window> window_;
    bool shown_ = false;
    bool active_ = false;
    gdi::RECT invalid_{};
    gdi::RECT damage_{};
    // The colour the window shows where nothing was presented, once it was asked to; false
    // when it cannot show one.
    std::optional<gdi::COLORREF> windowBackground_;
    bool windowShowsBackground_ = true;
    // What of the client area the last paint drew; outside it the window shows its background.
    gdi::RECT paintedExtent_{};
    TControl* capture_ = nullptr;
    TControl* hover_ = nullptr;
    TWinControl* activeControl_ = nullptr;
};

// The form whose window shows `control`, or null.
TForm* GetParentForm(const TControl& control);

} // namespace vcl
