#pragma once

#include "strip/ODrawPanel.h"
#include "vcl/controls/TWinControl.h"

#include <stdexcept>

// The glyph strip panel among a form's controls; the main form keeps its own pointer private.
inline ODrawPanel& StripPanelOf(const vcl::TWinControl& form) {
    for (int i = 0; i < form.ControlCount(); ++i)
        if (auto* panel = dynamic_cast<ODrawPanel*>(form.Controls(i)))
            return *panel;
    throw std::logic_error("the form has no strip panel");
}
