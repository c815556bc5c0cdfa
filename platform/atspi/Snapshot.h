#pragma once

#include "gdi/Types.h"
#include "vcl/Unicode.h"
#include "vcl/accessibility/AccessibleDescription.h"

#include <string>
#include <utility>
#include <vector>

namespace vcl {
class TControl;
}

namespace atspi {

// What one object showed assistive technology when it was last told: the bridge compares a new
// snapshot with the last to say what changed, whatever the control reported.
struct Snapshot {
    vcl::UnicodeString Name;
    vcl::UnicodeString Description;
    vcl::AccessibleStates States;
    std::u32string Characters;
    int Caret = -1;
    // In the window's coordinates, which a move of the window on the screen leaves alone.
    gdi::RECT Bounds{};
    // Compared, never followed: a child destroyed since leaves its address here.
    std::vector<const vcl::TControl*> Children;

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot SnapshotOf(const vcl::TControl& control);

// AT-SPI's name of `state`, as a state-changed event gives it.
const char* StateName(vcl::AccessibleState state);

// The states that differ between `before` and `after`, each with whether it is on now.
std::vector<std::pair<vcl::AccessibleState, bool>>
ChangedStates(const vcl::AccessibleStates& before, const vcl::AccessibleStates& after);

} // namespace atspi
