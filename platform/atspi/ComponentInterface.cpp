// org.a11y.atspi.Component: where a control is, and what lies at a point.
#include "atspi/Extents.h"
#include "atspi/Interfaces.h"
#include "atspi/MethodReply.h"
#include "vcl/controls/TWinControl.h"

#include <cstdint>

namespace atspi {
namespace {

constexpr std::uint32_t WidgetLayer = 3;
constexpr std::uint32_t WindowLayer = 7;

// Every handler that takes its control through here relies on Control being non-null. The
// application object has none, and Supports refuses it the Component interface.
const vcl::TControl& ControlOf(void* userdata) {
    return *ObjectOf(userdata).Control;
}

// Reads a point and its coordinate type, as Contains and GetAccessibleAtPoint take them, in the
// control's client coordinates.
int ReadPoint(sd_bus_message* call, void* userdata, gdi::POINT& point) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t type = 0;
    const int read = SdOf(userdata).sd_bus_message_read(call, "iiu", &x, &y, &type);
    // Converted even when the read failed, from the zeros above and whatever was read over them,
    // so callers test the result before they use the point. The type is cast unchecked: a number
    // that names no CoordType, such as 7, matches no case in ClientOrigin and is taken as Screen.
    point = ToClient(ControlOf(userdata), x, y, CoordType(type));
    return read;
}

int Contains(sd_bus_message* call, void* userdata, sd_bus_error*) {
    gdi::POINT point{};
    // A negative result returned from a handler makes sd-bus answer the call with an error.
    if (const int read = ReadPoint(call, userdata, point); read < 0)
        return read;
    // ShownPart is in client coordinates, as the point now is, so a point over a part that is
    // scrolled or clipped away is not inside.
    const bool inside = ShownPart(ControlOf(userdata)).Contains(point.x, point.y);
    return SdOf(userdata).sd_bus_reply_method_return(call, "b", int(inside));
}

int GetAccessibleAtPoint(sd_bus_message* call, void* userdata, sd_bus_error*) {
    gdi::POINT point{};
    if (const int read = ReadPoint(call, userdata, point); read < 0)
        return read;
    const vcl::TControl& control = ControlOf(userdata);
    const vcl::TControl* hit = nullptr;
    // For a control that can hold no children, or a point outside the client area, hit stays null
    // and the client gets the null reference.
    if (const auto* container = dynamic_cast<const vcl::TWinControl*>(&control);
        container != nullptr && control.ClientRect().Contains(point.x, point.y)) {
        hit = container->ControlAtPos(point.x, point.y);
    }
    const SdBus& sd = SdOf(userdata);
    AtspiBridge* bridge = ObjectOf(userdata).Bridge;
    // The lambda holds locals by reference, which is sound because SendReply runs it before
    // returning.
    return SendReply(sd, call, [&](sd_bus_message* reply) {
        return hit != nullptr ? bridge->AppendReference(reply, hit)
                              : AtspiBridge::AppendNullReference(reply, sd);
    });
}

int GetExtents(sd_bus_message* call, void* userdata, sd_bus_error*) {
    std::uint32_t type = 0;
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "u", &type); read < 0)
        return read;
    // A wholly visible 100 by 30 control at (10, 20) on a form whose client area starts at (200,
    // 100) gives (210, 120, 100, 30) for Screen and (10, 20, 100, 30) for Window.
    const gdi::RECT r = ExtentsOf(ControlOf(userdata), CoordType(type));
    return SdOf(userdata).sd_bus_reply_method_return(call, "(iiii)", r.left, r.top, r.Width(),
                                                     r.Height());
}

int GetPosition(sd_bus_message* call, void* userdata, sd_bus_error*) {
    std::uint32_t type = 0;
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "u", &type); read < 0)
        return read;
    // The same rectangle as in GetExtents, so the two agree: the position is the corner of the
    // shown part, not of a part cut off.
    const gdi::RECT r = ExtentsOf(ControlOf(userdata), CoordType(type));
    return SdOf(userdata).sd_bus_reply_method_return(call, "ii", r.left, r.top);
}

int GetSize(sd_bus_message* call, void* userdata, sd_bus_error*) {
    // Moving a rectangle does not change its size, so no coordinate type is needed.
    const gdi::RECT shown = ShownPart(ControlOf(userdata));
    return SdOf(userdata).sd_bus_reply_method_return(call, "ii", shown.Width(), shown.Height());
}

int GetLayer(sd_bus_message* call, void* userdata, sd_bus_error*) {
    const bool form = ControlOf(userdata).Parent() == nullptr;
    return SdOf(userdata).sd_bus_reply_method_return(call, "u", form ? WindowLayer : WidgetLayer);
}

int GetMDIZOrder(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "n", std::int16_t(-1));
}

int GrabFocus(sd_bus_message* call, void* userdata, sd_bus_error*) {
    // The bridge holds its controls const; a change to one goes through the host, whose answer the
    // client receives.
    const bool focused = ObjectOf(userdata).Bridge->Host().GrabFocus(ControlOf(userdata));
    return SdOf(userdata).sd_bus_reply_method_return(call, "b", int(focused));
}

int GetAlpha(sd_bus_message* call, void* userdata, sd_bus_error*) {
    // The format d takes a double from the variadic arguments, so the literal must not become an
    // int.
    return SdOf(userdata).sd_bus_reply_method_return(call, "d", 1.0);
}

// The program places and sizes its controls itself.
int Refuse(sd_bus_message* call, void* userdata, sd_bus_error*) {
    // Serves methods with different arguments, so it reads none of them; the client gets false,
    // not an error.
    return SdOf(userdata).sd_bus_reply_method_return(call, "b", 0);
}

} // namespace

// sd-bus checks a call against these signatures before its handler runs, so they must match the
// formats the handlers read and reply with. It keeps a pointer to the table, which must therefore
// outlive the registration.
const sd_bus_vtable ComponentTable[] = {
    TableStart(),
    SD_BUS_METHOD("Contains", "iiu", "b", Contains, 0),
    SD_BUS_METHOD("GetAccessibleAtPoint", "iiu", "(so)", GetAccessibleAtPoint, 0),
    SD_BUS_METHOD("GetExtents", "u", "(iiii)", GetExtents, 0),
    SD_BUS_METHOD("GetPosition", "u", "ii", GetPosition, 0),
    SD_BUS_METHOD("GetSize", "", "ii", GetSize, 0),
    SD_BUS_METHOD("GetLayer", "", "u", GetLayer, 0),
    SD_BUS_METHOD("GetMDIZOrder", "", "n", GetMDIZOrder, 0),
    SD_BUS_METHOD("GrabFocus", "", "b", GrabFocus, 0),
    SD_BUS_METHOD("GetAlpha", "", "d", GetAlpha, 0),
    SD_BUS_METHOD("SetExtents", "iiiiu", "b", Refuse, 0),
    SD_BUS_METHOD("SetPosition", "iiu", "b", Refuse, 0),
    SD_BUS_METHOD("SetSize", "ii", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollTo", "u", "b", Refuse, 0),
    SD_BUS_METHOD("ScrollToPoint", "uii", "b", Refuse, 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi
