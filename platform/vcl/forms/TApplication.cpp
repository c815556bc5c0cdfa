#include "vcl/forms/TApplication.h"

#include "vcl/forms/TForm.h"
#include "vcl/forms/TTimer.h"

#include <algorithm>

namespace vcl {

TApplication* Application = nullptr;

TApplication::TApplication(wsi::WindowSystem& windowSystem)
    : TComponent(nullptr), windowSystem_(windowSystem) {}

TApplication::~TApplication() {
    // Forms hold windows of the window system, so they go first.
    DestroyComponents();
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
    form.Window();
}

void TApplication::Run() {
    if (mainForm_ != nullptr) {
        mainForm_->Show();
        PresentAll();
    }
    while (!terminated_ && HandleMessage(true)) {
    }
}

void TApplication::ProcessMessages() {
    while (!terminated_ && HandleMessage(false)) {
    }
}

bool TApplication::HandleMessage(bool wait) {
    if (auto event = windowSystem_.PollEvent()) {
        Dispatch(*event);
        return true;
    }
    if (PaintOne() || FireDueTimer())
        return true;
    if (!wait)
        return false;
    const std::optional<wsi::Millis> deadline = timers_.NextDue();
    if (auto event = windowSystem_.WaitEvent(deadline)) {
        Dispatch(*event);
        return true;
    }
    return deadline.has_value();
}

void TApplication::Dispatch(const wsi::Event& event) {
    try {
        if (TForm* form = FormOf(event.Target))
            form->HandleEvent(event);
    } catch (...) {
        HandleException(this);
    }
    PresentAll();
}

bool TApplication::PaintOne() {
    for (TForm* form : forms_) {
        if (form->IsShown() && form->PaintPending()) {
            try {
                form->PaintInvalid();
            } catch (...) {
                HandleException(form);
            }
            PresentAll();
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
    PresentAll();
    return true;
}

void TApplication::PresentAll() {
    for (TForm* form : forms_)
        form->PresentChanges();
}

TForm* TApplication::FormOf(const wsi::Window* window) const {
    if (window == nullptr)
        return mainForm_;
    auto it = std::find_if(forms_.begin(), forms_.end(), [&](TForm* form) {
        return form->HasWindow() && &form->Window() == window;
    });
    return it == forms_.end() ? nullptr : *it;
}

void TApplication::ShowException(const Exception* exception) {
    windowSystem_.ShowMessageBox(title_, exception->Message(), wsi::MessageBoxIcon::Error);
}

void TApplication::HandleException(TObject*) {
    try {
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

} // namespace vcl
