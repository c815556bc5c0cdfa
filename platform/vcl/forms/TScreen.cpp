/*
 * Holds the one shared TScreen and stores a changed active form before notifying accessibility and
 * then OnActiveFormChange, so both find the new form.
 */
#include "vcl/forms/TScreen.h"

#include "vcl/accessibility/AccessibilityBridge.h"

namespace vcl {

void TScreen::SetActiveForm(TForm* form) {
    if (form == activeForm_)
        return;
    activeForm_ = form;
    NotifyAccessibleFocus();
    if (OnActiveFormChange)
        OnActiveFormChange(nullptr);
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}

} // namespace vcl
