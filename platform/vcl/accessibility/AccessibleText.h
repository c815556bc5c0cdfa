#pragma once

#include "gdi/Types.h"

#include <string>
#include <vector>

namespace vcl {

// Text a control shows, as assistive technology reads it: one entry per character in reading
// order, with the box each one takes in the control's client coordinates where the control
// knows it, and the character the user points at.
struct AccessibleText {
    std::u32string Characters;
    // One box per character, or none when the control does not know them.
    std::vector<gdi::RECT> Boxes;
    // The index of the character of interest (the caret), or -1.
    int Caret = -1;

    friend bool operator==(const AccessibleText&, const AccessibleText&) = default;
};

} // namespace vcl
