// org.a11y.atspi.Application: the toolkit's name and the number the registry gives.
#include "atspi/Interfaces.h"

#include <cstdint>

namespace atspi {
namespace {

// Like the other getters here, appends its value to `reply` in the type the table declares and
// returns sd-bus's own result, so a failed append, which is negative, reaches sd-bus as the
// property's error.
int GetToolkitName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_message_append(reply, "s", "glyphstrip");
}

int GetVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
               void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_message_append(reply, "s", GLYPHSTRIP_VERSION);
}

int GetAtspiVersion(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                    void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_message_append(reply, "s", "2.1");
}

int GetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
          sd_bus_error*) {
    // 0 until a client has written the property through SetId.
    return SdOf(userdata).sd_bus_message_append(reply, "i", ObjectOf(userdata).Bridge->Id());
}

int SetId(sd_bus*, const char*, const char*, const char*, sd_bus_message* value, void* userdata,
          sd_bus_error*) {
    std::int32_t id = 0;
    // "i" fills exactly 32 bits, hence the std::int32_t. A failed read leaves the bridge's number
    // as it was, and its negative result goes back as the error.
    const int read = SdOf(userdata).sd_bus_message_read(value, "i", &id);
    if (read >= 0)
        ObjectOf(userdata).Bridge->SetId(id);
    return read;
}

// The argument of the call ("u") is not read; the answer is the same for each value.
int GetLocale(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "s", "");
}

// Clients talk to the program over the accessibility bus, never directly.
int GetApplicationBusAddress(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "s", "");
}

} // namespace

// The type strings must agree with what the handlers append and read. Id is the one writable
// entry, so it goes without the constant flag that lets clients keep the other values.
const sd_bus_vtable ApplicationTable[] = {
    TableStart(),
    SD_BUS_PROPERTY("ToolkitName", "s", GetToolkitName, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("Version", "s", GetVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_PROPERTY("AtspiVersion", "s", GetAtspiVersion, 0, SD_BUS_VTABLE_PROPERTY_CONST),
    SD_BUS_WRITABLE_PROPERTY("Id", "i", GetId, SetId, 0, 0),
    SD_BUS_METHOD("GetLocale", "u", "s", GetLocale, 0),
    SD_BUS_METHOD("GetApplicationBusAddress", "", "s", GetApplicationBusAddress, 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi
