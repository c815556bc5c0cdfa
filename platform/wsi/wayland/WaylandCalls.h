#pragma once

// The backend's one way into libwayland-client and xkbcommon: include this, never their headers.
// The protocol headers' inline requests call wl_proxy_* by name, so every function the backend
// uses is defined here as the loaded library's before those headers are read; the protocol code
// then links without the library, the core protocol's interfaces built in (wayland/CMakeLists.txt).
#include "wsi/wayland/WaylandLibraries.h"

#define wl_display_connect ::wsi::LoadedWaylandLibraries().wl_display_connect
#define wl_display_disconnect ::wsi::LoadedWaylandLibraries().wl_display_disconnect
#define wl_display_get_fd ::wsi::LoadedWaylandLibraries().wl_display_get_fd
#define wl_display_roundtrip ::wsi::LoadedWaylandLibraries().wl_display_roundtrip
#define wl_display_flush ::wsi::LoadedWaylandLibraries().wl_display_flush
#define wl_display_prepare_read ::wsi::LoadedWaylandLibraries().wl_display_prepare_read
#define wl_display_read_events ::wsi::LoadedWaylandLibraries().wl_display_read_events
#define wl_display_cancel_read ::wsi::LoadedWaylandLibraries().wl_display_cancel_read
#define wl_display_dispatch_pending ::wsi::LoadedWaylandLibraries().wl_display_dispatch_pending
#define wl_display_get_error ::wsi::LoadedWaylandLibraries().wl_display_get_error
#define wl_display_get_protocol_error ::wsi::LoadedWaylandLibraries().wl_display_get_protocol_error
#define wl_proxy_marshal_flags ::wsi::LoadedWaylandLibraries().wl_proxy_marshal_flags
#define wl_proxy_add_listener ::wsi::LoadedWaylandLibraries().wl_proxy_add_listener
#define wl_proxy_set_user_data ::wsi::LoadedWaylandLibraries().wl_proxy_set_user_data
#define wl_proxy_get_user_data ::wsi::LoadedWaylandLibraries().wl_proxy_get_user_data
#define wl_proxy_get_version ::wsi::LoadedWaylandLibraries().wl_proxy_get_version
#define wl_proxy_destroy ::wsi::LoadedWaylandLibraries().wl_proxy_destroy

#define xkb_context_new ::wsi::LoadedWaylandLibraries().xkb_context_new
#define xkb_context_unref ::wsi::LoadedWaylandLibraries().xkb_context_unref
#define xkb_keymap_new_from_buffer ::wsi::LoadedWaylandLibraries().xkb_keymap_new_from_buffer
#define xkb_keymap_unref ::wsi::LoadedWaylandLibraries().xkb_keymap_unref
#define xkb_state_new ::wsi::LoadedWaylandLibraries().xkb_state_new
#define xkb_state_unref ::wsi::LoadedWaylandLibraries().xkb_state_unref
#define xkb_state_update_mask ::wsi::LoadedWaylandLibraries().xkb_state_update_mask
#define xkb_state_key_get_one_sym ::wsi::LoadedWaylandLibraries().xkb_state_key_get_one_sym
#define xkb_state_mod_name_is_active ::wsi::LoadedWaylandLibraries().xkb_state_mod_name_is_active

#include <viewporter-client-protocol.h>
#include <wayland-client.h>
#include <xdg-activation-v1-client-protocol.h>
#include <xdg-decoration-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>
