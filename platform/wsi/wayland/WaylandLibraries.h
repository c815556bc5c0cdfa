#pragma once

#include "base/SharedLibrary.h"

#include <memory>
#include <wayland-client-core.h>
#include <xkbcommon/xkbcommon.h>

namespace wsi {

// The libwayland-client and xkbcommon functions the Wayland backend uses, from the libraries
// loaded once that backend is chosen. Linking them would map them, with libffi and libpthread,
// into every start on X11 as well.
struct WaylandLibraries {
    // Throws DisplayUnavailable, naming the library and why, when one cannot be loaded or
    // lacks a function.
    static std::unique_ptr<WaylandLibraries> Load();
    ~WaylandLibraries();
    WaylandLibraries(const WaylandLibraries&) = delete;
    WaylandLibraries& operator=(const WaylandLibraries&) = delete;

    decltype(&::wl_display_connect) wl_display_connect = nullptr;
    decltype(&::wl_display_disconnect) wl_display_disconnect = nullptr;
    decltype(&::wl_display_get_fd) wl_display_get_fd = nullptr;
    decltype(&::wl_display_roundtrip) wl_display_roundtrip = nullptr;
    decltype(&::wl_display_flush) wl_display_flush = nullptr;
    decltype(&::wl_display_prepare_read) wl_display_prepare_read = nullptr;
    decltype(&::wl_display_read_events) wl_display_read_events = nullptr;
    decltype(&::wl_display_cancel_read) wl_display_cancel_read = nullptr;
    decltype(&::wl_display_dispatch_pending) wl_display_dispatch_pending = nullptr;
    decltype(&::wl_display_get_error) wl_display_get_error = nullptr;
    decltype(&::wl_display_get_protocol_error) wl_display_get_protocol_error = nullptr;
    decltype(&::wl_proxy_marshal_flags) wl_proxy_marshal_flags = nullptr;
    decltype(&::wl_proxy_add_listener) wl_proxy_add_listener = nullptr;
    decltype(&::wl_proxy_set_user_data) wl_proxy_set_user_data = nullptr;
    decltype(&::wl_proxy_get_user_data) wl_proxy_get_user_data = nullptr;
    decltype(&::wl_proxy_get_version) wl_proxy_get_version = nullptr;
    decltype(&::wl_proxy_destroy) wl_proxy_destroy = nullptr;

    decltype(&::xkb_context_new) xkb_context_new = nullptr;
    decltype(&::xkb_context_unref) xkb_context_unref = nullptr;
    decltype(&::xkb_keymap_new_from_buffer) xkb_keymap_new_from_buffer = nullptr;
    decltype(&::xkb_keymap_unref) xkb_keymap_unref = nullptr;
    decltype(&::xkb_state_new) xkb_state_new = nullptr;
    decltype(&::xkb_state_unref) xkb_state_unref = nullptr;
    decltype(&::xkb_state_update_mask) xkb_state_update_mask = nullptr;
    decltype(&::xkb_state_key_get_one_sym) xkb_state_key_get_one_sym = nullptr;
    decltype(&::xkb_state_mod_name_is_active) xkb_state_mod_name_is_active = nullptr;

private:
    WaylandLibraries();
    void ResolveClient();
    void ResolveKeyboard();

    base::SharedLibrary client_;
    base::SharedLibrary keyboard_;
};

// The libraries, loaded by the first call and kept until the program ends; it throws as Load
// does while they cannot be loaded. WaylandCalls.h routes the backend's calls through them.
const WaylandLibraries& LoadedWaylandLibraries();

} // namespace wsi
