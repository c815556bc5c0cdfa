#pragma once

#include "gdi/Types.h"

#include <cstdint>
#include <string>

namespace vcl {
class TControl;
}

namespace atspi {

// One thing assistive technology is told: what happened, to which object (null: the
// application) and the figures that go with it.
struct AccessibleEvent {
    enum class Kind : std::uint8_t {
        TextInserted, // Text at Offset, Length characters
        TextRemoved,
        CaretMoved,    // to Offset
        BoundsChanged, // to Bounds, on the screen
        StateChanged,  // State became On
        Focused,
        Activated,          // a form became the active window
        Deactivated,        // a form is no longer the active window
        ChildAdded,         // Child joined Source (null: the application) at Offset
        ChildRemoved,       // Child, at Offset, left Source
        NameChanged,        // to Text
        DescriptionChanged, // to Text
    };

    Kind Type = Kind::StateChanged;
    const vcl::TControl* Source = nullptr;
    int Offset = 0;
    int Length = 0;
    std::u32string Text; // what was inserted or removed, or the new name or description
    gdi::RECT Bounds{};
    std::string State;
    bool On = false;
    const vcl::TControl* Child = nullptr;

    friend bool operator==(const AccessibleEvent&, const AccessibleEvent&) = default;
};

} // namespace atspi
