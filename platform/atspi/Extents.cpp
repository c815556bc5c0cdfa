/*
 * Converts between a control's client coordinates and the bases a client may name. FromClient adds
 * the origin that ClientOrigin finds, and ToClient subtracts it; ExtentsOf sends the result of
 * ShownPart through FromClient. Nothing is stored, so each call reads the control's present place.
 */
#include "atspi/Extents.h"

#include "vcl/controls/TWinControl.h"
#include "vcl/forms/TForm.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace atspi {
namespace {

// Where the control's client (0, 0) lies in the coordinates `type` names.
gdi::POINT ClientOrigin(const vcl::TControl& control, CoordType type) {
    const gdi::POINT onForm = control.OriginOnForm();
    switch (type) {
    case CoordType::Window:
        return onForm;
    case CoordType::Parent:
        // A form has no parent to measure from, so its Parent coordinates are those of the screen.
        if (control.Parent() != nullptr)
            return {control.Left(), control.Top()};
        [[fallthrough]];
    case CoordType::Screen:
        break;
    }
    const gdi::POINT form = FormOriginOnScreen(control);
    return {form.x + onForm.x, form.y + onForm.y};
}

// a - b, held at the ends of int where it would pass them: a point that far out lies in no
// control, as it should.
int Difference(int a, int b) {
    // Subtracting in 64 bits avoids int overflow: -2147483648 less 100 is -2147483748, which is
    // then held at -2147483648.
    const std::int64_t difference = std::int64_t(a) - std::int64_t(b);
    return int(std::clamp<std::int64_t>(difference, std::numeric_limits<int>::min(),
                                        std::numeric_limits<int>::max()));
}

} // namespace

gdi::POINT FormOriginOnScreen(const vcl::TControl& control) {
    const vcl::TForm* form = vcl::GetParentForm(control);
    // A control on no form gets (0, 0) too, just like a form whose place is unknown.
    const std::optional<gdi::POINT> origin = form != nullptr ? form->ScreenOrigin() : std::nullopt;
    return origin.value_or(gdi::POINT{});
}

gdi::RECT FromClient(const vcl::TControl& control, const gdi::RECT& rect, CoordType type) {
    const gdi::POINT origin = ClientOrigin(control, type);
    return gdi::OffsetRect(rect, origin.x, origin.y);
}

gdi::POINT ToClient(const vcl::TControl& control, int x, int y, CoordType type) {
    const gdi::POINT origin = ClientOrigin(control, type);
    return {Difference(x, origin.x), Difference(y, origin.y)};
}

gdi::RECT ShownPart(const vcl::TControl& control) {
    const gdi::POINT origin = control.OriginOnForm();
    return gdi::OffsetRect(control.VisibleRectOnForm(), -origin.x, -origin.y);
}

gdi::RECT ExtentsOf(const vcl::TControl& control, CoordType type) {
    return FromClient(control, ShownPart(control), type);
}

} // namespace atspi
