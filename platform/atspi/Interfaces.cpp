/*
 * Lists the interfaces and decides which of them an object has. InterfacesOf keeps the listed
 * names that Supports accepts, so a new interface needs both an entry in the list and a branch in
 * Supports.
 */
#include "atspi/Interfaces.h"

#include "vcl/controls/TControl.h"

namespace atspi {

const std::vector<Interface>& Interfaces() {
    // Built on the first call and kept until the program ends. CacheTable is not among them, as it
    // belongs to no accessible object.
    static const std::vector<Interface> interfaces{
        {"org.a11y.atspi.Accessible", AccessibleTable},
        {"org.a11y.atspi.Component", ComponentTable},
        {"org.a11y.atspi.Action", ActionTable},
        {"org.a11y.atspi.Text", TextTable},
        {"org.a11y.atspi.Application", ApplicationTable},
    };
    return interfaces;
}

bool Supports(const AccessibleObject& object, std::string_view name) {
    const vcl::TControl* control = object.Control;
    if (name == "org.a11y.atspi.Accessible")
        return true;
    if (name == "org.a11y.atspi.Application")
        return control == nullptr;
    // The branches below dereference the control, so the application must have been answered for
    // by here.
    if (control == nullptr)
        return false;
    if (name == "org.a11y.atspi.Component")
        return true;
    if (name == "org.a11y.atspi.Action")
        return !control->AccessibleActions().empty();
    if (name == "org.a11y.atspi.Text")
        // Through the bridge's cache: sd-bus asks this before every Text call.
        return object.Bridge->Texts().Of(*control) != nullptr;
    return false;
}

std::vector<std::string> InterfacesOf(const AccessibleObject& object) {
    std::vector<std::string> names;
    for (const Interface& interface : Interfaces())
        if (Supports(object, interface.Name))
            names.emplace_back(interface.Name);
    return names;
}

} // namespace atspi
