/*
 * Resolves the X atoms in two steps, so that the replies share one wait. The constructor sends a
 * request per entry of Names, and Collect later reads the replies and stores each through the
 * member pointer of the same entry. The index ties Names and cookies_ together, and the connection
 * must stay open between the two steps.
 */
#include "wsi/x11/Atoms.h"

#include "wsi/x11/XcbReply.h"

#include <string_view>
#include <utility>

namespace wsi::x11 {

namespace {

// A new atom needs a member in Atoms, a row here and a higher AtomRequests::Count.
constexpr std::pair<xcb_atom_t Atoms::*, std::string_view> Names[] = {
    {&Atoms::WmProtocols, "WM_PROTOCOLS"},
    {&Atoms::WmDeleteWindow, "WM_DELETE_WINDOW"},
    {&Atoms::NetWmPing, "_NET_WM_PING"},
    {&Atoms::NetWmName, "_NET_WM_NAME"},
    {&Atoms::Utf8String, "UTF8_STRING"},
    {&Atoms::NetWmIcon, "_NET_WM_ICON"},
    {&Atoms::NetWmPid, "_NET_WM_PID"},
    {&Atoms::NetWmWindowType, "_NET_WM_WINDOW_TYPE"},
    {&Atoms::NetWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
    {&Atoms::NetWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
    {&Atoms::NetWmState, "_NET_WM_STATE"},
    {&Atoms::NetWmStateModal, "_NET_WM_STATE_MODAL"},
    {&Atoms::NetWmUserTime, "_NET_WM_USER_TIME"},
    {&Atoms::NetStartupId, "_NET_STARTUP_ID"},
    {&Atoms::NetStartupInfoBegin, "_NET_STARTUP_INFO_BEGIN"},
    {&Atoms::NetStartupInfo, "_NET_STARTUP_INFO"},
};

static_assert(std::size(Names) == AtomRequests::Count);

} // namespace

AtomRequests::AtomRequests(xcb_connection_t* connection) : connection_(connection) {
    for (std::size_t i = 0; i < Count; ++i) {
        const std::string_view name = Names[i].second;
        // The 0 turns off "only if exists", so the server creates an atom it does not know yet.
        cookies_[i] = xcb_intern_atom(connection_, 0, std::uint16_t(name.size()), name.data());
    }
}

Atoms AtomRequests::Collect() {
    Atoms atoms;
    for (std::size_t i = 0; i < Count; ++i) {
        // A reply can be fetched once per cookie, so Collect is good for a single call.
        const XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection_, cookies_[i], nullptr));
        // A failed request leaves XCB_ATOM_NONE for that atom alone; the others are still
        // collected.
        atoms.*Names[i].first = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    return atoms;
}

} // namespace wsi::x11
