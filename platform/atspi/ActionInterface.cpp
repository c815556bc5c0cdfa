// org.a11y.atspi.Action: what a control can do by name, done from the loop as the user's own.
#include "atspi/Interfaces.h"
#include "atspi/MethodReply.h"
#include "vcl/controls/ControlHost.h"
#include "vcl/controls/TControl.h"

#include <cstdint>
#include <string>
#include <vector>

namespace atspi {
namespace {

std::vector<std::string> ActionsOf(void* userdata) {
    return ObjectOf(userdata).Control->AccessibleActions();
}

int GetNActions(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_message_append(reply, "i",
                                                std::int32_t(ActionsOf(userdata).size()));
}

// The name of action `index`, or an empty one.
int ReplyName(sd_bus_message* call, void* userdata, bool name) {
    std::int32_t index = 0;
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "i", &index); read < 0)
        return read;
    const std::vector<std::string> actions = ActionsOf(userdata);
    const bool known = index >= 0 && index < std::int32_t(actions.size());
    const std::string text = name && known ? actions[std::size_t(index)] : "";
    return SdOf(userdata).sd_bus_reply_method_return(call, "s", text.c_str());
}

int GetName(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return ReplyName(call, userdata, true);
}

int GetEmpty(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return ReplyName(call, userdata, false);
}

int GetActions(sd_bus_message* call, void* userdata, sd_bus_error*) {
    const SdBus& sd = SdOf(userdata);
    return SendArrayReply(sd, call, "(sss)", ActionsOf(userdata),
                          [&sd](sd_bus_message* reply, const std::string& action) {
                              return sd.sd_bus_message_append(reply, "(sss)", action.c_str(), "",
                                                              "");
                          });
}

// Whether input reaches the control's form, as it must for an action: not while another form
// is modal.
bool AcceptsInput(const vcl::TControl& control) {
    const vcl::ControlHost* host = control.Host();
    return host != nullptr && host->AcceptsInput();
}

// The action runs after the reply, in a dispatch of its own, as a click from the user would: a
// message box it may show runs its own loop, and that must not happen inside the bus's
// processing. One refused, like a click, where input does not reach the control answers false.
int DoAction(sd_bus_message* call, void* userdata, sd_bus_error*) {
    std::int32_t index = 0;
    if (const int read = SdOf(userdata).sd_bus_message_read(call, "i", &index); read < 0)
        return read;
    AccessibleObject& object = ObjectOf(userdata);
    const bool known = index >= 0 && index < std::int32_t(ActionsOf(userdata).size());
    const bool accepted = known && AcceptsInput(*object.Control);
    if (accepted) {
        AtspiBridge* bridge = object.Bridge;
        const std::string path = bridge->Objects().PathOf(object.Control);
        bridge->PostAction([bridge, path, index] {
            // The control may have gone meanwhile; then its path leads nowhere.
            if (const AccessibleObject* target = bridge->Objects().Find(path))
                bridge->Host().DoAction(*target->Control, index);
        });
    }
    return SdOf(userdata).sd_bus_reply_method_return(call, "b", int(accepted));
}

} // namespace

const sd_bus_vtable ActionTable[] = {
    TableStart(),
    SD_BUS_PROPERTY("NActions", "i", GetNActions, 0, 0),
    SD_BUS_METHOD("GetDescription", "i", "s", GetEmpty, 0),
    SD_BUS_METHOD("GetName", "i", "s", GetName, 0),
    SD_BUS_METHOD("GetLocalizedName", "i", "s", GetName, 0),
    SD_BUS_METHOD("GetKeyBinding", "i", "s", GetEmpty, 0),
    SD_BUS_METHOD("GetActions", "", "a(sss)", GetActions, 0),
    SD_BUS_METHOD("DoAction", "i", "b", DoAction, 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi
