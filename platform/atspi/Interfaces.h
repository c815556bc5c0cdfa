#pragma once

#include "atspi/AtspiBridge.h"
#include "atspi/ObjectTree.h"

#include <string>
#include <string_view>
#include <systemd/sd-bus.h>
#include <vector>

namespace atspi {

// One AT-SPI interface as sd-bus serves it for every object under the bridge's prefix.
struct Interface {
    const char* Name;
    const sd_bus_vtable* Table;
};

// What SD_BUS_VTABLE_START gives, less the address of libsystemd's format marker, which a
// library loaded at run time cannot give a constant: sd-bus then reads the table in the format
// of its headers, without parameter names.
constexpr sd_bus_vtable TableStart() {
    sd_bus_vtable start{};
    start.type = _SD_BUS_VTABLE_START;
    start.x.start.element_size = sizeof(sd_bus_vtable);
    return start;
}

extern const sd_bus_vtable AccessibleTable[];
extern const sd_bus_vtable ComponentTable[];
extern const sd_bus_vtable ActionTable[];
extern const sd_bus_vtable TextTable[];
extern const sd_bus_vtable ApplicationTable[];
// The cache clients may fill their view of the tree from; the bridge keeps none.
extern const sd_bus_vtable CacheTable[];
constexpr const char* CachePath = "/org/a11y/atspi/cache";

const std::vector<Interface>& Interfaces();
// Whether `object` has the interface named `name`: every object is Accessible; the application
// is the Application and controls are Components; controls with actions have Action, with text
// Text.
bool Supports(const AccessibleObject& object, std::string_view name);
std::vector<std::string> InterfacesOf(const AccessibleObject& object);

// What a handler is called for.
inline AccessibleObject& ObjectOf(void* userdata) {
    return *static_cast<AccessibleObject*>(userdata);
}
inline const SdBus& SdOf(void* userdata) {
    return ObjectOf(userdata).Bridge->Sd();
}

} // namespace atspi
