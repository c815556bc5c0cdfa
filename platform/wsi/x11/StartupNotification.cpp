/*
 * Builds the text that ends a startup notification and broadcasts text through the root window as
 * a run of client messages. MessagePieces cuts it into zero-filled pieces of one size, which
 * BroadcastStartupMessage sends in order, marking the first by its message type.
 */
#include "wsi/x11/StartupNotification.h"

#include <algorithm>
#include <cstring>

namespace wsi::x11 {

std::string RemoveMessage(std::string_view id) {
    std::string message = "remove: ID=\"";
    for (const char c : id) {
        // A quote inside the id would end the quoted value early, so a"b is written as a\"b.
        if (c == '"' || c == '\\')
            message += '\\';
        message += c;
    }
    message += '"';
    return message;
}

std::vector<MessagePiece> MessagePieces(std::string_view message) {
    constexpr std::size_t PieceBytes = sizeof(MessagePiece);
    const std::size_t length = message.size() + 1; // with the zero byte
    // The terminating zero may need a piece of its own: with 20-byte pieces, 19 characters fit
    // one, 20 take two.
    std::vector<MessagePiece> pieces((length + PieceBytes - 1) / PieceBytes);
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view part =
            message.substr(std::min(message.size(), i * PieceBytes), PieceBytes);
        pieces[i].fill('\0');
        std::copy(part.begin(), part.end(), pieces[i].begin());
    }
    return pieces;
}

void BroadcastStartupMessage(xcb_connection_t* connection, xcb_window_t root, const Atoms& atoms,
                             std::string_view message) {
    // This window is never mapped; its id is what ties the pieces of one message together for the
    // receivers.
    const xcb_window_t sender = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, sender, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    bool first = true;
    for (const MessagePiece& piece : MessagePieces(message)) {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = sender;
        event.type = first ? atoms.NetStartupInfoBegin : atoms.NetStartupInfo;
        std::memcpy(event.data.data8, piece.data(), piece.size());
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<const char*>(&event));
        first = false;
    }
    // Requests run in order, so the window outlasts the sends. Nothing is flushed here: they leave
    // with the connection's next flush.
    xcb_destroy_window(connection, sender);
}

} // namespace wsi::x11
