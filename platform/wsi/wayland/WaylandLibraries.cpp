/*
 * Loads the Wayland client and keyboard libraries at run time and looks up the functions the
 * backend calls, so that the program can start on a system without them. Load builds the whole
 * table or fails with DisplayUnavailable, and LoadedWaylandLibraries shares one table among all
 * callers. The macros in WaylandCalls.h send each call through it.
 */
#include "wsi/wayland/WaylandLibraries.h"

#include "wsi/DisplayUnavailable.h"

#include <string_view>

namespace wsi {

namespace {

constexpr const char* ClientLibrary = "libwayland-client.so.0";
constexpr const char* KeyboardLibrary = "libxkbcommon.so.0";
constexpr std::string_view User = "the Wayland backend";

} // namespace

WaylandLibraries::WaylandLibraries() : client_(ClientLibrary), keyboard_(KeyboardLibrary) {}

// Each library is required before its functions are looked up. The unique_ptr already owns the
// object, so a failure halfway releases it.
std::unique_ptr<WaylandLibraries> WaylandLibraries::Load() {
    std::unique_ptr<WaylandLibraries> libraries(new WaylandLibraries);
    libraries->client_.Require<DisplayUnavailable>(User);
    libraries->ResolveClient();
    libraries->keyboard_.Require<DisplayUnavailable>(User);
    libraries->ResolveKeyboard();
    return libraries;
}

WaylandLibraries::~WaylandLibraries() = default;

void WaylandLibraries::ResolveClient() {
    // The generic parameter lets each function pointer keep its own type. A function added to the
    // backend needs a line here as well as its macro in WaylandCalls.h.
    const auto resolve = [this](auto& function, const char* name) {
        client_.Require<DisplayUnavailable>(function, name, User);
    };
    resolve(wl_display_connect, "wl_display_connect");
    resolve(wl_display_disconnect, "wl_display_disconnect");
    resolve(wl_display_get_fd, "wl_display_get_fd");
    resolve(wl_display_roundtrip, "wl_display_roundtrip");
    resolve(wl_display_flush, "wl_display_flush");
    resolve(wl_display_prepare_read, "wl_display_prepare_read");
    resolve(wl_display_read_events, "wl_display_read_events");
    resolve(wl_display_cancel_read, "wl_display_cancel_read");
    resolve(wl_display_dispatch_pending, "wl_display_dispatch_pending");
    resolve(wl_display_get_error, "wl_display_get_error");
    resolve(wl_display_get_protocol_error, "wl_display_get_protocol_error");
    resolve(wl_proxy_marshal_flags, "wl_proxy_marshal_flags");
    resolve(wl_proxy_add_listener, "wl_proxy_add_listener");
    resolve(wl_proxy_set_user_data, "wl_proxy_set_user_data");
    resolve(wl_proxy_get_user_data, "wl_proxy_get_user_data");
    resolve(wl_proxy_get_version, "wl_proxy_get_version");
    resolve(wl_proxy_destroy, "wl_proxy_destroy");
}

// Works as ResolveClient does, but looks in the keyboard library.
void WaylandLibraries::ResolveKeyboard() {
    const auto resolve = [this](auto& function, const char* name) {
        keyboard_.Require<DisplayUnavailable>(function, name, User);
    };
    resolve(xkb_context_new, "xkb_context_new");
    resolve(xkb_context_unref, "xkb_context_unref");
    resolve(xkb_keymap_new_from_buffer, "xkb_keymap_new_from_buffer");
    resolve(xkb_keymap_unref, "xkb_keymap_unref");
    resolve(xkb_state_new, "xkb_state_new");
    resolve(xkb_state_unref, "xkb_state_unref");
    resolve(xkb_state_update_mask, "xkb_state_update_mask");
    resolve(xkb_state_key_get_one_sym, "xkb_state_key_get_one_sym");
    resolve(xkb_state_mod_name_is_active, "xkb_state_mod_name_is_active");
}

// The first call loads the libraries, and concurrent first calls wait for it, as initialization of
// a local static is thread-safe. The table is destroyed with the other statics at exit, so proxies
// should be gone by then.
const WaylandLibraries& LoadedWaylandLibraries() {
    // A load that throws leaves this unset, so the next call tries again.
    static const std::unique_ptr<WaylandLibraries> libraries = WaylandLibraries::Load();
    return *libraries;
}

} // namespace wsi
