/*
 * Ties a tree of controls to one window of the window system. HandleEvent routes mouse reports to
 * the capturing control or the one under the pointer, and keys to the active control. Drawing
 * takes two steps: InvalidateRect gathers an area in `invalid_` that PaintInvalid later paints,
 * and what is drawn gathers in `damage_` until PresentChanges sends it to the display. A stored
 * layout is read first, then Loaded scales it and sets the bounds, which makes the window.
 * `hover_`, `capture_` and `activeControl_` are plain pointers, so ControlRemoved has to clear
 * them when a control leaves.
 */
#include "vcl/forms/TForm.h"

#include "vcl/Exceptions.h"
#include "vcl/FormReader.h"
#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/controls/TButton.h"
#include "vcl/forms/StandardClasses.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TScreen.h"
#include "vcl/resources/ModuleResources.h"
#include "vcl/rtti/ClassBuilder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <exception>
#include <functional>
#include <iterator>
#include <vector>

namespace vcl {

// Lets a stored layout give the Position property as one of these five names.
template <>
struct PropertyConverter<TPosition> {
    static TPosition From(const PropertyValue& value) {
        static constexpr std::array<IdentEntry<TPosition>, 5> names{{
            {"poDesigned", poDesigned},
            {"poDefault", poDefault},
            {"poDefaultPosOnly", poDefaultPosOnly},
            {"poDefaultSizeOnly", poDefaultSizeOnly},
            {"poScreenCenter", poScreenCenter},
        }};
        return IdentToValue<TPosition>(names, value, "TPosition", false);
    }
};

namespace {

// A window the window system cannot make, or an icon it cannot take, is a resource the form
// could not have; the error box then gives the window system's reason.
template <class Call>
decltype(auto) FromWindowSystem(Call&& call) {
    try {
        return call();
    } catch (const Exception&) {
        // The library's own exceptions keep their type and message; only other standard ones
        // become EOutOfResources.
        throw;
    } catch (const std::exception& e) {
        throw EOutOfResources(e.what());
    }
}

// The window system reports modifiers and buttons with the component library's own bits.
static_assert(std::uint16_t(wsi::ShiftKey) == ssShift && std::uint16_t(wsi::AltKey) == ssAlt &&
              std::uint16_t(wsi::CtrlKey) == ssCtrl &&
              std::uint16_t(wsi::LeftButtonDown) == ssLeft &&
              std::uint16_t(wsi::RightButtonDown) == ssRight &&
              std::uint16_t(wsi::MiddleButtonDown) == ssMiddle);

// A plain cast is enough because the static_assert above ties the two sets of bits together.
TShiftState ToShiftState(std::uint16_t shift) {
    return TShiftState(shift);
}

// A window extent between nothing and the screen's, when the screen's is known.
int LimitExtent(int extent, int screenExtent) {
    // On a screen 1920 wide, 2500 becomes 1920 and -5 becomes 0. When the screen's extent is
    // unknown (0), 2500 stays as it is. The inner max keeps the upper bound from falling below
    // zero, which std::clamp does not allow.
    return std::clamp(extent, 0, screenExtent > 0 ? screenExtent : std::max(extent, 0));
}

// Anything but right and middle counts as left, also for a move, where RouteMouse does not use the
// result.
TMouseButton ToMouseButton(wsi::MouseButton button) {
    switch (button) {
    case wsi::MouseButton::Right:
        return mbRight;
    case wsi::MouseButton::Middle:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

// A key outside this set gives 0, on which RouteKey drops the event.
std::uint16_t ToVirtualKey(wsi::Key key) {
    switch (key) {
    case wsi::Key::Space:
        return VK_SPACE;
    case wsi::Key::Return:
        return VK_RETURN;
    case wsi::Key::Tab:
        return VK_TAB;
    case wsi::Key::Escape:
        return VK_ESCAPE;
    default:
        return 0;
    }
}

} // namespace

const ClassInfo& TForm::StaticClass() {
    static const ClassInfo info = ClassBuilder<TForm>("TForm", &TWinControl::StaticClass())
                                      .Property("Caption", &TForm::SetCaption)
                                      .Property("ClientHeight", &TForm::SetClientHeight)
                                      .Property("ClientWidth", &TForm::SetClientWidth)
                                      .Property("OldCreateOrder", &TForm::SetOldCreateOrder)
                                      .Property("PixelsPerInch", &TForm::SetPixelsPerInch)
                                      .Property("TextHeight", &TForm::SetTextHeight)
                                      .Property("Position", &TForm::SetPosition)
                                      .Build();
    return info;
}

TForm::TForm(TComponent* owner) : TWinControl(owner), pixelsPerInch_(Screen().PixelsPerInch()) {
    // A form has no parent font to follow: its own font is scaled with its stored layout, also
    // when the layout's font happens to equal a new font's.
    SetParentFont(false);
    // The base version is called because the form's own SetBounds can make the window, which has
    // to wait for the layout's size.
    TControl::SetBounds(0, 0, 320, 240);
    if (Application != nullptr)
        Application->AddForm(*this);
}

TForm::~TForm() {
    // Comes first so that InvalidateRect, which checks IsDestroying, ignores requests from the
    // controls leaving below.
    BeginDestroy();
    if (Screen().ActiveForm() == this)
        Screen().SetActiveForm(nullptr);
    // Controls and components go while the window they draw on still exists.
    while (ControlCount() > 0)
        delete Controls(ControlCount() - 1);
    DestroyComponents();
    if (Application != nullptr)
        Application->RemoveForm(*this);
}

// The resource is named after the form's class in upper case: a class TMainForm reads TMAINFORM. A
// missing resource throws instead of leaving an empty form.
void TForm::ReadStoredLayout() {
    std::string name = ClassName();
    // The parameter is an unsigned char because std::toupper is undefined for negative values,
    // which a plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    const auto layout = ModuleResources().FindResource(RT_RCDATA, name);
    if (!layout)
        throw EResNotFound("Resource " + name + " not found");
    // The classes must be known before the reader meets their names in the layout.
    RegisterStandardClasses();
    ReadComponentResource(*this, *layout);
}

void TForm::Loaded() {
    TWinControl::Loaded();
    const int screenPpi = Screen().PixelsPerInch();
    // A layout stored at 96 pixels per inch and shown at 144 is scaled by 144/96, so a width of
    // 200 becomes 300. A stored value of zero or less is not used as a divisor.
    if (pixelsPerInch_ > 0 && pixelsPerInch_ != screenPpi)
        ChangeScale(screenPpi, pixelsPerInch_);
    // Recorded so that the same layout is not scaled a second time.
    pixelsPerInch_ = screenPpi;
    // Handing the form its own bounds is not idle: while loading, the size was only noted, and
    // this call limits it to the screen and makes the window.
    SetBounds(Left(), Top(), ClientWidth(), ClientHeight());
}

void TForm::SetCaption(const UnicodeString& caption) {
    caption_ = caption;
    // Without a window the caption is just kept, and MakeWindowParams passes it on later.
    if (window_)
        window_->SetCaption(Utf16ToUtf8(caption_));
    NotifyAccessibility(*this, AccessibleChange::Described);
}

void TForm::SetBounds(int left, int top, int width, int height) {
    // While the stored layout is read the window waits for the final size, so it is made once at
    // that size instead of made and resized while the layout's properties come in.
    if (IsLoading())
        return TControl::SetBounds(left, top, width, height);
    // As on the classic platform, a program cannot make a window larger than the screen (a
    // stored layout may ask for any size); the user still can, by resizing it.
    const gdi::SIZE screen = Application->WindowSystem().ScreenSize();
    TControl::SetBounds(left, top, LimitExtent(width, screen.cx), LimitExtent(height, screen.cy));
    // Window() makes the window if there is none yet, so the bounds must already be stored:
    // MakeWindowParams reads the size from them.
    Window().SetClientSize(ClientWidth(), ClientHeight());
}

wsi::WindowParams TForm::MakeWindowParams() const {
    wsi::WindowParams params;
    params.Caption = Utf16ToUtf8(caption_);
    params.ClientWidth = ClientWidth();
    params.ClientHeight = ClientHeight();
    params.AppId = Application->AppId();
    if (borderStyle_ == bsDialog) {
        params.Resizable = false;
        params.Role = wsi::WindowRole::Dialog;
        const TForm* owner = Application->MainForm();
        // Only a main form already on the screen can own a dialog. A dialog shown before it, or
        // one that is itself the main form, gets no owner.
        if (owner != nullptr && owner != this && owner->HasWindow() && owner->IsShown())
            params.Owner = owner->window_.get();
    }
    return params;
}

void TForm::MakeWindow() {
    if (window_)
        return;
    const wsi::WindowParams params = MakeWindowParams();
    // If creation throws, `window_` stays null and the next call tries again.
    window_ = FromWindowSystem([&] { return Application->WindowSystem().CreateWindow(params); });
}

wsi::Window& TForm::Window() {
    MakeWindow();
    return *window_;
}

void TForm::Show() {
    wsi::Window& window = Window();
    if (const auto& icon = Application->Icon())
        FromWindowSystem([&] { window.SetIcon(*icon); });
    SetVisible(true);
    // Before the window is mapped, so that the first thing it shows is the form's colour.
    LetWindowShowBackground();
    window.Show();
    // PresentChanges sends nothing to the window until this is set.
    shown_ = true;
    NotifyAccessibility(*this, AccessibleChange::Shown);
    Screen().SetActiveForm(this);
    // A control chosen earlier keeps the focus when the form is shown.
    if (activeControl_ == nullptr)
        SelectFirst();
    // Nothing is painted here; the loop does that in a later step, once no input waits.
    InvalidateRect(ClientRect());
}

TModalResult TForm::ShowModal() {
    TForm* const returnTo = Screen().ActiveForm();
    // A result left from before would end RunModal's loop at once, so it is cleared here and again
    // when it is returned.
    modalResult_ = mrNone;
    modal_ = true;
    Show();
    Application->RunModal(*this);
    modal_ = false;
    // The form that was active before may have been destroyed while the modal loop ran, so its
    // pointer is checked against the living forms before use.
    Screen().SetActiveForm(Application->IsForm(returnTo) ? returnTo : nullptr);
    return std::exchange(modalResult_, mrNone);
}

// A modal form only records mrCancel, which ends the loop in RunModal; closing the main form
// outside a modal run ends the application.
void TForm::Close() {
    if (modal_)
        modalResult_ = mrCancel;
    else if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
}

bool TForm::AcceptsInput() const {
    return Application != nullptr && Application->AcceptsInput(*this);
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_)
        return;
    // The new control is in place before either one is told, so a handler that asks Focused() gets
    // the new state.
    TWinControl* previous = std::exchange(activeControl_, control);
    // An inactive form only notes the control that gets the focus when it is activated.
    if (active_ && previous != nullptr)
        previous->FocusChanged(false);
    if (active_ && activeControl_ != nullptr)
        activeControl_->FocusChanged(true);
    NotifyAccessibleFocus();
}

std::optional<gdi::POINT> TForm::ScreenOrigin() const {
    return window_ ? window_->ScreenOrigin() : std::nullopt;
}

AccessibleDescription TForm::Describe() const {
    AccessibleDescription description = TWinControl::Describe();
    description.Role = borderStyle_ == bsDialog ? AccessibleRole::Dialog : AccessibleRole::Frame;
    description.Name = caption_;
    description.States.Set(AccessibleState::Active, shown_ && active_)
        .Set(AccessibleState::Modal, modal_)
        .Set(AccessibleState::Resizable, borderStyle_ == bsSizeable);
    return description;
}

// The strict comparison keeps the first control visited among equals: with tab orders 2, 1, 1 the
// second control is chosen. When no control can take the focus, the active control becomes null.
void TForm::SelectFirst() {
    TWinControl* first = nullptr;
    ForEachControl([&](TControl& c) {
        auto* candidate = dynamic_cast<TWinControl*>(&c);
        if (candidate != nullptr && candidate->CanFocus() &&
            (first == nullptr || candidate->TabOrder() < first->TabOrder()))
            first = candidate;
    });
    SetActiveControl(first);
}

// Sorts the focusable controls of all levels into one ring. Tab orders 2, 0, 1 are visited as 0,
// 1, 2 and then 0 again; the stable sort leaves equal orders as ForEachControl found them.
void TForm::SelectNext() {
    std::vector<TWinControl*> order;
    ForEachControl([&](TControl& c) {
        if (auto* candidate = dynamic_cast<TWinControl*>(&c); candidate && candidate->CanFocus())
            order.push_back(candidate);
    });
    if (order.empty())
        return;
    std::stable_sort(order.begin(), order.end(), [](const TWinControl* a, const TWinControl* b) {
        return a->TabOrder() < b->TabOrder();
    });
    auto current = std::find(order.begin(), order.end(), activeControl_);
    // An active control that is null or can no longer take the focus is not in the list, and Tab
    // then starts from the front.
    const bool atEnd = current == order.end() || std::next(current) == order.end();
    SetActiveControl(atEnd ? order.front() : *std::next(current));
}

void TForm::InvalidateRect(const gdi::RECT& rect) {
    if (IsDestroying())
        return;
    // One rectangle holds everything invalid, so two small areas in opposite corners also repaint
    // what lies between them.
    invalid_ = gdi::UnionRect(invalid_, gdi::IntersectRect(rect, ClientRect()));
}

// Returns whether the window fills the plain colour by itself, so that the form need not paint it.
// Once the window refuses a colour it is not asked again, and the form paints its whole client
// area from then on.
bool TForm::LetWindowShowBackground() {
    if (!windowShowsBackground_ || !PlainBackground())
        return false;
    const gdi::COLORREF colour = ColorToRGB(Color());
    if (windowBackground_ == colour)
        return true;
    windowShowsBackground_ = Window().SetBackground(colour);
    if (!windowShowsBackground_)
        return false;
    // What showed the earlier colour shows the new one from the next paint on.
    if (windowBackground_)
        paintedExtent_ = ClientRect();
    windowBackground_ = colour;
    return true;
}

gdi::RECT TForm::ControlsExtent() const {
    // This is a bounding box: controls at (10, 10)-(50, 30) and (60, 40)-(100, 80) give (10,
    // 10)-(100, 80). Hidden controls do not count, so the area of one just hidden can be given
    // back to the background.
    gdi::RECT extent{};
    for (int i = 0; i < ControlCount(); ++i)
        if (const TControl* control = Controls(i); control->Visible())
            extent = gdi::UnionRect(extent, control->BoundsRect());
    return gdi::IntersectRect(extent, ClientRect());
}

// More than a query: it clears what the controls have left and records the new extent, so it
// belongs to a paint and needs an existing window.
gdi::RECT TForm::PaintedExtent() {
    if (!LetWindowShowBackground())
        return ClientRect();
    // The window shows the plain colour around the controls by itself, however large it is; what
    // the controls no longer cover goes back to it.
    const gdi::RECT extent = ControlsExtent();
    for (const gdi::RECT& vacated : gdi::Outside(paintedExtent_, extent))
        window_->ClearToBackground(vacated);
    paintedExtent_ = extent;
    return extent;
}

void TForm::PaintInvalid() {
    // Taken before painting, so that an area invalidated by a paint handler is kept for the next
    // paint.
    const gdi::RECT invalid = std::exchange(invalid_, gdi::RECT{});
    if (invalid.IsEmpty() || !window_)
        return;
    // When the window shows the background itself, an invalid area of 320 by 240 with controls in
    // (10, 10)-(100, 80) shrinks to that extent.
    const gdi::RECT area = gdi::IntersectRect(invalid, PaintedExtent());
    // Paints a control before its children and the children in list order, so later ones cover
    // earlier ones.
    const std::function<void(TWinControl&)> paint = [&](TWinControl& control) {
        if (!control.Visible())
            return;
        const gdi::RECT clip = gdi::IntersectRect(control.VisibleRectOnForm(), area);
        // Ends the descent here, so the control's children are not visited either.
        if (clip.IsEmpty())
            return;
        // Each control gets a context of its own, so that no origin, clip or drawing state carries
        // over from the one before.
        gdi::DeviceContext dc(window_->Pixels());
        dc.SetOrigin(control.OriginOnForm());
        dc.SetClip(clip);
        dc.SetDamageSink(&damage_);
        control.PaintHandler(dc);
        // Only a TWinControl has a PaintHandler, so other children are passed over.
        for (int i = 0; i < control.ControlCount(); ++i)
            if (auto* child = dynamic_cast<TWinControl*>(control.Controls(i)))
                paint(*child);
    };
    paint(*this);
}

void TForm::PresentChanges() {
    // Cleared even when the form is not shown; Show asks for a full repaint, so earlier drawing
    // need not be kept.
    const gdi::RECT changed = std::exchange(damage_, gdi::RECT{});
    if (shown_ && window_ && !changed.IsEmpty())
        window_->Present(changed);
}

std::unique_ptr<gdi::DeviceContext> TForm::DeviceContextFor(const TWinControl& control) {
    auto dc = std::make_unique<gdi::DeviceContext>(Window().Pixels());
    AimDeviceContext(*dc, control);
    return dc;
}

void TForm::AimDeviceContext(gdi::DeviceContext& dc, const TWinControl& control) {
    // The pixels are asked for afresh each time, as a context that has been kept may still point
    // to an earlier surface.
    dc.SetTarget(Window().Pixels());
    dc.SetOrigin(control.OriginOnForm());
    dc.SetClip(control.VisibleRectOnForm());
    dc.SetDamageSink(&damage_);
}

// The pointers are cleared directly and not through SetActiveControl or UpdateHover, which would
// call back into a control that may be in the middle of its destruction.
void TForm::ControlRemoved(const TControl* control) {
    if (capture_ == control)
        capture_ = nullptr;
    if (hover_ == control)
        hover_ = nullptr;
    if (activeControl_ == control)
        activeControl_ = nullptr;
}

void TForm::HandleEvent(const wsi::Event& event) {
    using Kind = wsi::Event::Kind;
    switch (event.Type) {
    case Kind::MouseMove:
    case Kind::MouseDown:
    case Kind::MouseUp:
        RouteMouse(event);
        break;
    case Kind::MouseLeave:
        // During a press the hover stays as it is; RouteMouse brings it up to date on the last
        // release.
        if (capture_ == nullptr)
            UpdateHover(nullptr);
        break;
    case Kind::KeyDown:
    case Kind::KeyUp:
        RouteKey(event);
        break;
    case Kind::Exposed:
        // Turns position and size into edges: a report at (10, 20) of 30 by 40 becomes (10,
        // 20)-(40, 60).
        InvalidateRect({event.X, event.Y, event.X + event.Width, event.Y + event.Height});
        break;
    case Kind::Resized:
        WindowResized(event.Width, event.Height);
        break;
    case Kind::FocusGained:
        WindowActivated();
        break;
    case Kind::FocusLost:
        WindowDeactivated();
        break;
    case Kind::KeymapChanged:
        // A held key's release may never come as that key; the window stays active.
        if (activeControl_ != nullptr)
            activeControl_->CancelKeys();
        break;
    case Kind::CloseRequested:
        Close();
        break;
    }
}

// If several showing buttons have Cancel set, the last one visited wins.
TButton* TForm::CancelButton() const {
    TButton* found = nullptr;
    ForEachControl([&](TControl& c) {
        if (auto* button = dynamic_cast<TButton*>(&c);
            button && button->Cancel() && button->Showing())
            found = button;
    });
    return found;
}

TControl* TForm::TargetAt(int x, int y) {
    TControl* hit = ControlAtPos(x, y);
    return hit != nullptr ? hit : this;
}

void TForm::UpdateHover(TControl* control) {
    if (control == hover_)
        return;
    TControl* previous = std::exchange(hover_, control);
    if (previous != nullptr)
        previous->MouseLeave();
    // `hover_` is read again because the MouseLeave handler may have removed the new control, in
    // which case ControlRemoved has set it to null.
    if (hover_ != nullptr)
        hover_->MouseEnter();
}

void TForm::RouteMouse(const wsi::Event& event) {
    using Kind = wsi::Event::Kind;
    TControl* target = capture_ != nullptr ? capture_ : TargetAt(event.X, event.Y);
    if (capture_ == nullptr)
        UpdateHover(target);
    // The event is in the form's coordinates, the handlers expect the control's: for a control at
    // (40, 30), the point (45, 37) becomes (5, 7).
    const gdi::POINT origin = target->OriginOnForm();
    const int x = event.X - origin.x;
    const int y = event.Y - origin.y;
    const TShiftState shift = ToShiftState(event.Shift);
    const TMouseButton button = ToMouseButton(event.Button);
    if (event.Type == Kind::MouseDown) {
        // A second button pressed during a press finds the same target, since `capture_` already
        // chose it above.
        capture_ = target;
        target->MouseDown(button, shift, x, y);
    } else if (event.Type == Kind::MouseUp) {
        // The control that took the first press keeps the pointer until every button is up.
        constexpr std::uint16_t anyButton =
            wsi::LeftButtonDown | wsi::RightButtonDown | wsi::MiddleButtonDown;
        // With left and right both down, releasing left leaves the right button's bit set and the
        // capture stays. It is let go before MouseUp is called, because that handler may run a
        // modal loop that brings more mouse events here.
        if ((event.Shift & anyButton) == 0)
            capture_ = nullptr;
        target->MouseUp(button, shift, x, y);
        // The hover stood still during the press, so it now catches up with the pointer.
        if (capture_ == nullptr)
            UpdateHover(TargetAt(event.X, event.Y));
    } else {
        target->MouseMove(shift, x, y);
    }
}

void TForm::RouteKey(const wsi::Event& event) {
    std::uint16_t key = ToVirtualKey(event.KeyCode);
    if (key == 0)
        return;
    const TShiftState shift = ToShiftState(event.Shift);
    // The form takes only Tab's press; the release goes on to the control that has the focus by
    // then.
    if (event.Type == wsi::Event::Kind::KeyDown && key == VK_TAB) {
        SelectNext();
        return;
    }
    if (event.Type == wsi::Event::Kind::KeyDown && key == VK_ESCAPE) {
        // Without a showing Cancel button, Escape goes on to the active control like any other
        // key.
        if (TButton* cancel = CancelButton()) {
            cancel->Click();
            return;
        }
    }
    if (activeControl_ == nullptr)
        return;
    if (event.Type == wsi::Event::Kind::KeyDown)
        activeControl_->KeyDown(key, shift);
    else
        activeControl_->KeyUp(key, shift);
}

void TForm::WindowActivated() {
    // A repeated focus report must not tell the control twice.
    if (active_)
        return;
    active_ = true;
    // While another form runs modally it stays the screen's active form.
    if (AcceptsInput())
        Screen().SetActiveForm(this);
    if (activeControl_ != nullptr)
        activeControl_->FocusChanged(true);
    NotifyAccessibleFocus();
}

void TForm::WindowDeactivated() {
    // A held mouse button still ends its press here: the pointer stays with the window until it
    // goes up, so the release is where the user lets go.
    if (activeControl_ != nullptr)
        activeControl_->CancelKeys();
    // Keys are cancelled before this check, so a repeated loss still ends what a held key began,
    // while FocusChanged comes once per change.
    if (!active_)
        return;
    active_ = false;
    if (activeControl_ != nullptr)
        activeControl_->FocusChanged(false);
    NotifyAccessibleFocus();
}

void TForm::WindowResized(int width, int height) {
    // The base version only notes the size, which the window already has. The form's own SetBounds
    // would limit it to the screen and size the window again.
    TControl::SetBounds(Left(), Top(), width, height);
    InvalidateRect(ClientRect());
}

// Null when the control has no host or its host is not a form.
TForm* GetParentForm(const TControl& control) {
    return dynamic_cast<TForm*>(control.Host());
}

} // namespace vcl
