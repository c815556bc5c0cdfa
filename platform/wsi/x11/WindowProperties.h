#pragma once

#include "gdi/Types.h"
#include "wsi/WindowSystem.h"
#include "wsi/x11/Atoms.h"

#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace wsi::x11 {

// Writes what window managers and desktops read of a top-level window: its properties in the
// ICCCM and EWMH conventions.
class WindowProperties {
public:
    WindowProperties(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window)
        : connection_(connection), atoms_(atoms), window_(window) {}

    // Everything a new window carries before it is mapped: its class, protocols (delete and
    // ping), input hint, process and host, type, and for a dialog its owner and modal state.
    void SetInitial(const WindowParams& params, std::optional<xcb_window_t> owner);
    // The caption as _NET_WM_NAME (UTF-8) and WM_NAME (a STRING when it is ASCII).
    void SetCaption(const std::string& caption);
    // A fixed frame keeps the size it is given; a sizeable one can be made as small as a pixel.
    // A position is where the program places the window, which a window manager should keep.
    void SetSizeHints(gdi::SIZE size, bool resizable, std::optional<gdi::POINT> position);
    // The launch the window ends (_NET_STARTUP_ID) and, where the launch says when the user
    // asked for it, that time as the window's latest user action (_NET_WM_USER_TIME), which
    // lets the window manager give it the focus.
    void SetLaunch(const std::string& startupId);
    // The icon as NetWmIcon gives it.
    void SetIcon(const std::vector<std::uint32_t>& netWmIcon);

private:
    void Replace(xcb_atom_t property, xcb_atom_t type, int format, std::size_t count,
                 const void* data);

    xcb_connection_t* connection_;
    const Atoms& atoms_;
    xcb_window_t window_;
};

} // namespace wsi::x11
