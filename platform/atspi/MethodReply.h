#pragma once

#include "atspi/SdBus.h"

#include <functional>

namespace atspi {

// Writes the body of a method's reply; sd-bus's negative error number when a step fails.
using ReplyBody = std::function<int(sd_bus_message* reply)>;

// Answers `call` with the reply `body` writes, for what one format string cannot say:
// references and arrays built from the tree.
int SendReply(const SdBus& sd, sd_bus_message* call, const ReplyBody& body);

// Answers `call` with an array of `element`, one for each of `items`, as `append` writes it.
template <typename Items, typename Append>
int SendArrayReply(const SdBus& sd, sd_bus_message* call, const char* element, const Items& items,
                   Append append) {
    return SendReply(sd, call, [&](sd_bus_message* reply) {
        int result = sd.sd_bus_message_open_container(reply, 'a', element);
        for (const auto& item : items)
            if (result >= 0)
                result = append(reply, item);
        if (result >= 0)
            result = sd.sd_bus_message_close_container(reply);
        return result;
    });
}

} // namespace atspi
