#pragma once

#include <wayland-util.h>

namespace wsi {

// What the compositor says of a toplevel in a configure: whether it is the active window, and
// whether it fills the screen or lies against other windows or the screen's edges.
struct ToplevelStates {
    bool Activated = false;
    bool Maximized = false;
    bool Fullscreen = false;
    bool Tiled = false; // against an edge on any side

    // The states of an xdg_toplevel configure; values the program does not know are ignored.
    static ToplevelStates From(const wl_array& states);
    // Whether a frame the window draws itself keeps its border: only while the window is free.
    bool Bordered() const { return !Maximized && !Fullscreen && !Tiled; }
    friend bool operator==(const ToplevelStates&, const ToplevelStates&) = default;
};

} // namespace wsi
