/*
 * Runs the message loop, one HandleMessage step at a time: held reports, new input, a posted call,
 * one paint, one timer tick, and only then the idle hooks and the wait. Run, RunModal and
 * ProcessMessages are loops around that step, so a modal loop can run inside a dispatch of an
 * outer one. Keys pass through Deliver and Admit, where the accessibility bridge may hold or drop
 * them, before Dispatch hands them to a form. EndDispatch closes each dispatch by presenting what
 * was drawn.
 */
#include "vcl/forms/TApplication.h"

#include "base/PrintableText.h"
#include "vcl/controls/TControlCanvas.h"
#include "vcl/forms/TForm.h"
#include "vcl/forms/TMessageForm.h"
#include "vcl/forms/TTimer.h"

#include <algorithm>
#include <cstdio>

namespace vcl {

TApplication* Application = nullptr;

TApplication::TApplication(wsi::WindowSystem& windowSystem)
    : TComponent(nullptr), windowSystem_(windowSystem) {}

TApplication::~TApplication() {
    // Forms hold windows of the window system, so they go first; the bridge hears of them.
    DestroyComponents();
    // Controls must stop reporting to the bridge before it is destroyed.
    if (accessibility_)
        SetAccessibilityBridge(nullptr);
    accessibility_.reset();
}

void TApplication::AddForm(TForm& form) {
    forms_.push_back(&form);
}

void TApplication::RemoveForm(TForm& form) {
    std::erase(forms_, &form);
    if (mainForm_ == &form)
        mainForm_ = nullptr;
}

void TApplication::FormCreated(TForm& form) {
    if (mainForm_ == nullptr)
        mainForm_ = &form;
    form.MakeWindow();
}

void TApplication::Run() {
    if (mainForm_ != nullptr) {
        mainForm_->Show();
        // This Show happens outside HandleMessage, so its dispatch has to be ended here.
        EndDispatch();
    }
    while (!terminated_ && HandleMessage(true)) {
    }
}

void TApplication::ProcessMessages() {
    while (!terminated_ && HandleMessage(false)) {
    }
}

void TApplication::RunModal(TForm& form) {
    // Modal loops nest: if form A opens form B, A gets no input until B is done, and then A is put
    // back as the modal form.
    TForm* const outer = std::exchange(modalForm_, &form);
    while (form.ModalResult() == mrNone && !terminated_ && HandleMessage(true)) {
    }
    modalForm_ = outer;
}

bool TApplication::HandleMessage(bool wait) {
    // The one place where the loop catches: an error in a handler, a paint or a tick, and a
    // report that cannot be read or translated (a surface too large to allocate for a resize,
    // say), are all shown the same way and the loop goes on.
    try {
        if (ReleaseHeld())
            return true;
        if (auto event = windowSystem_.PollEvent()) {
            Deliver(*event);
            return true;
        }
        if (RunPosted() || PaintOne() || FireDueTimer())
            return true;
        const bool sendFirst =
            idleHooks_.Run(wait ? IdleTurn::BeforeSleep : IdleTurn::BeforeReturn);
        if (!wait)
            return false;
        // A deadline of now makes the wait return without sleeping, which is what
        // SendBeforeSleeping asks for. Otherwise the next timer bounds the sleep.
        const std::optional<wsi::Millis> deadline =
            sendFirst ? windowSystem_.Now() : timers_.NextDue();
        if (auto event = windowSystem_.WaitEvent(deadline)) {
            Deliver(*event);
            return true;
        }
        // With neither a deadline nor a watch, an empty wait means nothing can wake the loop
        // again, so the calling loop ends.
        return deadline.has_value() || !watches_.empty();
    } catch (...) {
        HandleException();
        // What threw did not get to its own EndDispatch, so the dispatch is ended here.
        EndDispatch();
        return true;
    }
}

void TApplication::Deliver(const wsi::Event& event) {
    // Once something is held, every kind of report queues, so that a click cannot overtake the key
    // pressed before it.
    if (held_.empty())
        Admit(event);
    else
        held_.push_back({event});
}

void TApplication::Admit(const wsi::Event& event) {
    using Kind = wsi::Event::Kind;
    if (accessibility_ && (event.Type == Kind::KeyDown || event.Type == Kind::KeyUp)) {
        switch (accessibility_->OfferKey(event)) {
        case KeyVerdict::Wait:
            // The key goes to the front because Admit also runs from ReleaseHeld, when later
            // reports are still queued.
            held_.push_front({event, true});
            return;
        case KeyVerdict::Drop:
            return;
        case KeyVerdict::Pass:
            break;
        }
    }
    Dispatch(event);
}

bool TApplication::ReleaseHeld() {
    if (held_.empty() || held_.front().Asked)
        return false;
    const HeldEvent next = std::move(held_.front());
    // Removed before it is dispatched, because a handler may run a nested loop that comes back
    // here.
    held_.pop_front();
    // No answer means the report only waited behind another and still has to be offered. False
    // means the bridge let the key pass, and offering it again would ask twice. True drops it.
    if (!next.Consumed)
        Admit(next.Event);
    else if (!*next.Consumed)
        Dispatch(next.Event);
    return true;
}

// Only notes the answer; ReleaseHeld acts on it in the next loop step, so no handler runs inside
// the bridge's call.
void TApplication::KeyDecided(bool consumed) {
    if (held_.empty() || !held_.front().Asked)
        return;
    held_.front().Asked = false;
    held_.front().Consumed = consumed;
}

void TApplication::Dispatch(const wsi::Event& event) {
    if (TForm* form = FormOf(event.Target); form != nullptr && !Blocked(*form, event))
        form->HandleEvent(event);
    EndDispatch();
}

bool TApplication::AcceptsInput(const TForm& form) const {
    return modalForm_ == nullptr || &form == modalForm_;
}

bool TApplication::Blocked(const TForm& form, const wsi::Event& event) const {
    using Kind = wsi::Event::Kind;
    if (AcceptsInput(form))
        return false;
    switch (event.Type) {
    case Kind::MouseMove:
    case Kind::MouseDown:
    case Kind::MouseUp:
    case Kind::KeyDown:
    case Kind::KeyUp:
        return true;
    default:
        // Paints, size changes and focus go on; so does a close, which may end the application.
        return false;
    }
}

void TApplication::Post(std::function<void()> call) {
    posted_.push_back(std::move(call));
}

bool TApplication::RunPosted() {
    if (posted_.empty())
        return false;
    // Taken off the queue first, so that a call that throws or runs a nested loop is not run a
    // second time.
    const std::function<void()> call = std::move(posted_.front());
    posted_.pop_front();
    call();
    EndDispatch();
    return true;
}

// Paints one form per step, so that input gets its turn between two paints. Returning at once also
// means the loop does not go on over `forms_` after paint code has run.
bool TApplication::PaintOne() {
    for (TForm* form : forms_) {
        if (form->IsShown() && form->PaintPending()) {
            form->PaintInvalid();
            EndDispatch();
            return true;
        }
    }
    return false;
}

bool TApplication::FireDueTimer() {
    TTimer* timer = timers_.TakeDue(windowSystem_.Now());
    if (timer == nullptr)
        return false;
    timer->Timer();
    EndDispatch();
    return true;
}

void TApplication::EndDispatch() {
    FreeDeviceContexts();
    // Every form is asked, since a handler may have drawn on a form other than the one that got
    // the event.
    for (TForm* form : forms_)
        form->PresentChanges();
    if (accessibility_)
        accessibility_->DispatchEnded();
}

void TApplication::InstallAccessibility(std::unique_ptr<AccessibilityBridge> bridge) {
    accessibility_ = std::move(bridge);
    SetAccessibilityBridge(accessibility_.get());
}

bool TApplication::AddWatch(wsi::DescriptorWatch& watch) {
    if (!windowSystem_.AddWatch(watch))
        return false;
    if (std::find(watches_.begin(), watches_.end(), &watch) == watches_.end())
        watches_.push_back(&watch);
    return true;
}

void TApplication::RemoveWatch(wsi::DescriptorWatch& watch) {
    windowSystem_.RemoveWatch(watch);
    std::erase(watches_, &watch);
}

// Compares addresses without following them, so it can be asked about a form that may already be
// destroyed, as ShowModal does.
bool TApplication::IsForm(const TForm* form) const {
    return std::find(forms_.begin(), forms_.end(), form) != forms_.end();
}

// A report that names no window goes to the main form. A window that no form holds gives null, and
// Dispatch then drops the report.
TForm* TApplication::FormOf(const wsi::Window* window) const {
    if (window == nullptr)
        return mainForm_;
    auto it = std::find_if(forms_.begin(), forms_.end(),
                           [&](TForm* form) { return form->HasWindow(window); });
    return it == forms_.end() ? nullptr : *it;
}

void TApplication::ShowException(const Exception* exception) {
    MessageBox(exception->Message(), title_, mtError);
}

void TApplication::HandleException() {
    try {
        // Rethrowing lets the catch clauses sort the current exception by type; with none being
        // handled, this would end the process.
        throw;
    } catch (const Exception& e) {
        ShowException(&e);
    } catch (const std::exception& e) {
        const Exception wrapped(e.what());
        ShowException(&wrapped);
    } catch (...) {
        const Exception empty("");
        ShowException(&empty);
    }
}

void TApplication::MessageBox(const std::string& text, const std::string& caption,
                              TMsgDlgType type) {
    waitingBoxes_.Add(text, caption, type);
    // ShowBox runs the message loop, so another call can arrive while a box is up. Its text is
    // already queued, and the loop below, in the outer call, shows it.
    if (showingBox_)
        return;
    showingBox_ = true;
    while (!waitingBoxes_.Empty())
        ShowBox(waitingBoxes_.TakeFirst());
    showingBox_ = false;
}

void TApplication::ShowBox(const WaitingBoxes::Box& box) {
    if (!terminated_) {
        try {
            TMessageForm form(box.Caption, box.Text, box.Type);
            form.ShowModal();
            return;
        } catch (...) {
            // Falls through: the message must not be lost.
        }
    }
    // The message may quote anything (a file's name, a peer's reply): it must not drive the
    // terminal.
    std::fprintf(stderr, "%s: %s\n", base::PrintableText(box.Caption).c_str(),
                 base::PrintableText(box.Text).c_str());
    std::fflush(stderr);
}

} // namespace vcl
