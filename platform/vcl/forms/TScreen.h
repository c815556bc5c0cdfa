#pragma once

#include "base/ScreenResolution.h"
#include "vcl/Events.h"

namespace vcl {

class TForm;

// Facts about the screen the program shows its windows on, and which of its forms is active.
class TScreen {
public:
    // The screen's resolution, which new fonts are measured at; stored layouts are scaled to it
    // when they are read.
    int PixelsPerInch() const { return base::ScreenPixelsPerInch(); }
    void SetPixelsPerInch(int ppi) { base::SetScreenPixelsPerInch(ppi); }

    // The form activated or shown last, or the one a modal form that ended returned to; null
    // when that form is gone. Whether its window has the focus now is the form's IsActive.
    // OnActiveFormChange fires after every change.
    TForm* ActiveForm() const { return activeForm_; }
    void SetActiveForm(TForm* form);
    TNotifyEvent OnActiveFormChange;

private:
    TForm* activeForm_ = nullptr;
};

TScreen& Screen();

} // namespace vcl
