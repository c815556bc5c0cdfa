#pragma once

#include "vcl/accessibility/AccessibleText.h"

#include <optional>

namespace vcl {
class TControl;
}

namespace atspi {

// The text of the control last asked about over the bus, kept until that control reports a
// change or goes: a client that reads a long text in pieces has it made once, not once a call
// (nor once more for sd-bus to learn that the object has the Text interface).
class TextCache {
public:
    // What `control` shows now, or null for a control without text; valid until the next call
    // or the control's change.
    const vcl::AccessibleText* Of(const vcl::TControl& control);
    void Forget(const vcl::TControl& control);

private:
    const vcl::TControl* control_ = nullptr;
    std::optional<vcl::AccessibleText> text_;
};

} // namespace atspi
