#pragma once

#include <cstddef>
#include <xcb/xcb.h>

namespace wsi::x11 {

// The atoms the backend names that the core protocol does not predefine.
struct Atoms {
    xcb_atom_t WmProtocols = XCB_ATOM_NONE;
    xcb_atom_t WmDeleteWindow = XCB_ATOM_NONE;
    xcb_atom_t NetWmPing = XCB_ATOM_NONE;
    xcb_atom_t NetWmName = XCB_ATOM_NONE;
    xcb_atom_t Utf8String = XCB_ATOM_NONE;
    xcb_atom_t NetWmIcon = XCB_ATOM_NONE;
    xcb_atom_t NetWmPid = XCB_ATOM_NONE;
    xcb_atom_t NetWmWindowType = XCB_ATOM_NONE;
    xcb_atom_t NetWmWindowTypeNormal = XCB_ATOM_NONE;
    xcb_atom_t NetWmWindowTypeDialog = XCB_ATOM_NONE;
    xcb_atom_t NetWmState = XCB_ATOM_NONE;
    xcb_atom_t NetWmStateModal = XCB_ATOM_NONE;
    xcb_atom_t NetWmUserTime = XCB_ATOM_NONE;
    xcb_atom_t NetStartupId = XCB_ATOM_NONE;
    xcb_atom_t NetStartupInfoBegin = XCB_ATOM_NONE;
    xcb_atom_t NetStartupInfo = XCB_ATOM_NONE;
};

// Asks for every atom at once; Collect then waits for the answers, a single round trip.
class AtomRequests {
public:
    static constexpr std::size_t Count = 16;

    explicit AtomRequests(xcb_connection_t* connection);
    Atoms Collect();

private:
    xcb_connection_t* connection_;
    xcb_intern_atom_cookie_t cookies_[Count];
};

} // namespace wsi::x11
