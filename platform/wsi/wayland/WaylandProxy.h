/*
 * Gives each Wayland and xkbcommon object held here a single owner that knows how to give it back.
 * Proxy<T> is a unique_ptr whose stateless deleter calls Release, and the overload for T is picked
 * at compile time. A unique_ptr skips its deleter when empty, so Release gets no null from a
 * Proxy. The display has to go last, since disconnecting it ends the connection the other Wayland
 * objects belong to.
 */
#pragma once

#include "wsi/wayland/WaylandCalls.h"

#include <memory>

namespace wsi {

// How each kind of object the backend holds is given back. The protocol's destroy functions
// are static inline, so they are called from here rather than named as template arguments.
inline void Release(wl_display* object) {
    wl_display_disconnect(object);
}
inline void Release(wl_registry* object) {
    wl_registry_destroy(object);
}
inline void Release(wl_compositor* object) {
    wl_compositor_destroy(object);
}
inline void Release(wl_shm* object) {
    wl_shm_destroy(object);
}
inline void Release(wl_output* object) {
    wl_output_destroy(object);
}
inline void Release(wl_seat* object) {
    wl_seat_destroy(object);
}
inline void Release(wl_surface* object) {
    wl_surface_destroy(object);
}
inline void Release(wl_subcompositor* object) {
    wl_subcompositor_destroy(object);
}
inline void Release(wl_subsurface* object) {
    wl_subsurface_destroy(object);
}
inline void Release(wl_region* object) {
    wl_region_destroy(object);
}
inline void Release(wl_buffer* object) {
    wl_buffer_destroy(object);
}
inline void Release(wl_callback* object) {
    wl_callback_destroy(object);
}
inline void Release(xdg_wm_base* object) {
    xdg_wm_base_destroy(object);
}
inline void Release(xdg_surface* object) {
    xdg_surface_destroy(object);
}
inline void Release(xdg_toplevel* object) {
    xdg_toplevel_destroy(object);
}
inline void Release(zxdg_decoration_manager_v1* object) {
    zxdg_decoration_manager_v1_destroy(object);
}
inline void Release(zxdg_toplevel_decoration_v1* object) {
    zxdg_toplevel_decoration_v1_destroy(object);
}
inline void Release(xdg_activation_v1* object) {
    xdg_activation_v1_destroy(object);
}
inline void Release(wp_viewporter* object) {
    wp_viewporter_destroy(object);
}
inline void Release(wp_viewport* object) {
    wp_viewport_destroy(object);
}
// The release request exists from version 3 of the protocol on and tells the compositor to drop
// its side. A pointer from a seat bound at version 2 can only be destroyed locally, because
// sending it an unknown request is a protocol error.
inline void Release(wl_pointer* object) {
    if (wl_pointer_get_version(object) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(object);
    else
        wl_pointer_destroy(object);
}
inline void Release(wl_keyboard* object) {
    if (wl_keyboard_get_version(object) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(object);
    else
        wl_keyboard_destroy(object);
}
inline void Release(xkb_context* object) {
    xkb_context_unref(object);
}
inline void Release(xkb_keymap* object) {
    xkb_keymap_unref(object);
}
inline void Release(xkb_state* object) {
    xkb_state_unref(object);
}

// An overload for a new type must stand above this template: the Wayland types are global, so
// argument-dependent lookup would not find one added to wsi further down.
template <class T>
struct ProxyReleaser {
    void operator()(T* object) const { Release(object); }
};

// The one owner of a Wayland (or xkbcommon) object: it is given back when this goes.
template <class T>
using Proxy = std::unique_ptr<T, ProxyReleaser<T>>;

} // namespace wsi
