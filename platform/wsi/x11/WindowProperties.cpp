/*
 * Encodes a window's description as X properties and queues them as requests on the connection.
 * The setters build a text, an atom list or an array of 32-bit fields and hand it to Replace, the
 * one place here that calls XCB. Nothing is flushed or read back, so the caller decides when the
 * requests go out. Setting a property again overwrites its whole earlier value, so a setter must
 * write all the fields it wants kept.
 */
#include "wsi/x11/WindowProperties.h"

#include "wsi/LaunchTokens.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <unistd.h>
#include <vector>

namespace wsi::x11 {

namespace {

// WM_SIZE_HINTS flags and field positions (ICCCM 4.1.2.3).
constexpr std::uint32_t UserPosition = 1;
constexpr std::uint32_t ProgramPosition = 4;
constexpr std::uint32_t ProgramSize = 8;
constexpr std::uint32_t MinimumSize = 16;
constexpr std::uint32_t MaximumSize = 32;
constexpr std::uint32_t WindowGravity = 512;
constexpr std::uint32_t NorthWestGravity = 1;
constexpr std::size_t SizeHintFields = 18;

// WM_HINTS: the window takes keyboard input and starts in the normal state (ICCCM 4.1.2.4).
constexpr std::uint32_t InputHint = 1;
constexpr std::uint32_t StateHint = 2;
constexpr std::uint32_t NormalState = 1;
constexpr std::size_t HintFields = 9;

std::string HostName() {
    std::array<char, HOST_NAME_MAX + 1> name{};
    // The length passed is one less than the array's, so the zero-filled last byte still ends the
    // text when a long name is cut off.
    if (gethostname(name.data(), name.size() - 1) != 0)
        return {};
    return name.data();
}

bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

void WindowProperties::SetInitial(const WindowParams& params, std::optional<xcb_window_t> owner) {
    const std::string name = params.AppId.empty() ? program_invocation_short_name : params.AppId;
    // Instance and class, each ending in a zero byte.
    const std::string windowClass = name + '\0' + name + '\0';
    // The length counts both zero bytes: the name "abc" gives 3 + 1 + 3 + 1 = 8 bytes.
    Replace(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, windowClass.size(), windowClass.data());
    const xcb_atom_t protocols[] = {atoms_.WmDeleteWindow, atoms_.NetWmPing};
    Replace(atoms_.WmProtocols, XCB_ATOM_ATOM, 32, std::size(protocols), protocols);
    std::array<std::uint32_t, HintFields> hints{};
    // The flags say which of the later fields count: the input field and the initial state here.
    // The other fields stay zero and are ignored.
    hints[0] = InputHint | StateHint;
    hints[1] = 1;
    hints[2] = NormalState;
    Replace(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, hints.size(), hints.data());
    const auto pid = std::uint32_t(getpid());
    Replace(atoms_.NetWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
    const std::string host = HostName();
    Replace(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, host.size(), host.data());
    const bool dialog = params.Role == WindowRole::Dialog;
    const xcb_atom_t type = dialog ? atoms_.NetWmWindowTypeDialog : atoms_.NetWmWindowTypeNormal;
    Replace(atoms_.NetWmWindowType, XCB_ATOM_ATOM, 32, 1, &type);
    if (!dialog)
        return;
    // Writing the state directly works only before the window is mapped; on a mapped window EWMH
    // has the client ask through a message to the root window.
    Replace(atoms_.NetWmState, XCB_ATOM_ATOM, 32, 1, &atoms_.NetWmStateModal);
    if (owner)
        Replace(XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &*owner);
}

void WindowProperties::SetCaption(const std::string& caption) {
    Replace(atoms_.NetWmName, atoms_.Utf8String, 8, caption.size(), caption.data());
    // STRING means Latin-1, so UTF-8 bytes of 0x80 and above would be misread under that type.
    Replace(XCB_ATOM_WM_NAME, IsAscii(caption) ? xcb_atom_t(XCB_ATOM_STRING) : atoms_.Utf8String, 8,
            caption.size(), caption.data());
}

void WindowProperties::SetSizeHints(gdi::SIZE size, bool resizable,
                                    std::optional<gdi::POINT> position) {
    // Fields 1 to 4 hold position and size, 5 and 6 the minimum, 7 and 8 the maximum, 17 the
    // gravity. A fixed 300x200 window without a position gets flags 8 + 16 + 512 + 32 = 568 and
    // 300x200 as size, minimum and maximum alike.
    std::array<std::uint32_t, SizeHintFields> hints{};
    hints[0] = ProgramSize | MinimumSize | WindowGravity;
    hints[3] = std::uint32_t(size.cx);
    hints[4] = std::uint32_t(size.cy);
    hints[5] = resizable ? 1 : std::uint32_t(size.cx);
    hints[6] = resizable ? 1 : std::uint32_t(size.cy);
    if (!resizable) {
        hints[0] |= MaximumSize;
        hints[7] = std::uint32_t(size.cx);
        hints[8] = std::uint32_t(size.cy);
    }
    if (position) {
        hints[0] |= UserPosition | ProgramPosition;
        hints[1] = std::uint32_t(position->x);
        hints[2] = std::uint32_t(position->y);
    }
    hints[17] = NorthWestGravity;
    Replace(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints.size(), hints.data());
}

void WindowProperties::SetLaunch(const std::string& startupId) {
    Replace(atoms_.NetStartupId, atoms_.Utf8String, 8, startupId.size(), startupId.data());
    // Without a time the property is left out instead of written as 0, since a user time of 0 asks
    // that the new window not get the focus.
    if (const std::optional<std::uint32_t> time = LaunchTime(startupId))
        Replace(atoms_.NetWmUserTime, XCB_ATOM_CARDINAL, 32, 1, &*time);
}

void WindowProperties::SetIcon(const std::vector<std::uint32_t>& netWmIcon) {
    Replace(atoms_.NetWmIcon, XCB_ATOM_CARDINAL, 32, netWmIcon.size(), netWmIcon.data());
}

// The count is in units of `format` bits, not bytes: 18 size hint fields at format 32 are 72
// bytes. At format 32 the data must be an array of 32-bit values.
void WindowProperties::Replace(xcb_atom_t property, xcb_atom_t type, int format, std::size_t count,
                               const void* data) {
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property, type,
                        std::uint8_t(format), std::uint32_t(count), data);
}

} // namespace wsi::x11
