#pragma once

#include "vcl/accessibility/AccessibleText.h"

namespace vcl {
class TControl;
}

namespace atspi {

// The text of the control last read over the bus, kept until that control reports a change or
// goes: a client that reads a long text in pieces has it made once, not once a call.
class TextCache {
public:
    // What `control` shows now; valid until the next call or the control's change.
    const vcl::AccessibleText& Of(const vcl::TControl& control);
    void Forget(const vcl::TControl& control);

private:
    const vcl::TControl* control_ = nullptr;
    vcl::AccessibleText text_;
};

} // namespace atspi
