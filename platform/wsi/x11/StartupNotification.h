#pragma once

#include "wsi/x11/Atoms.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace wsi::x11 {

// The X side of startup notification: the launcher announced a launch under an id and shows
// feedback until the launched program says, in a message to every client of the root window,
// that it has come up.

// The message that ends the launch `id`, its value quoted as the protocol's key-value strings
// are: remove: ID="..."
std::string RemoveMessage(std::string_view id);

// The message as the client messages carry it: 20 bytes each, the last ending in the message's
// zero byte (and zeros after it).
using MessagePiece = std::array<char, 20>;
std::vector<MessagePiece> MessagePieces(std::string_view message);

// Sends `message` to the root window's clients: the first piece as _NET_STARTUP_INFO_BEGIN, the
// rest as _NET_STARTUP_INFO, each naming a window made for it alone, as the protocol asks.
void BroadcastStartupMessage(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms,
                             std::string_view message);

} // namespace wsi::x11
