/*
 * Creates, fills and sends a reply, stopping at the first negative result; the reference is
 * dropped on every path.
 */
#include "atspi/MethodReply.h"

namespace atspi {

int SendReply(const SdBus& sd, sd_bus_message* call, const ReplyBody& body) {
    sd_bus_message* reply = nullptr;
    int result = sd.sd_bus_message_new_method_return(call, &reply);
    if (result >= 0)
        result = body(reply);
    if (result >= 0)
        result = sd.sd_bus_send(nullptr, reply, nullptr);
    sd.sd_bus_message_unref(reply);
    return result;
}

} // namespace atspi
