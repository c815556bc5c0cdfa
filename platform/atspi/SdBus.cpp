#include "atspi/SdBus.h"

#include <dlfcn.h>

namespace atspi {
namespace {

template <class Function>
bool Resolve(void* library, Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

std::unique_ptr<SdBus> SdBus::Load() {
    void* library = dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr)
        return nullptr;
    std::unique_ptr<SdBus> bus(new SdBus);
    bus->library_ = library;
    SdBus& b = *bus;
    const bool complete =
        Resolve(library, b.sd_bus_open_user, "sd_bus_open_user") &&
        Resolve(library, b.sd_bus_new, "sd_bus_new") &&
        Resolve(library, b.sd_bus_set_address, "sd_bus_set_address") &&
        Resolve(library, b.sd_bus_set_bus_client, "sd_bus_set_bus_client") &&
        Resolve(library, b.sd_bus_start, "sd_bus_start") &&
        Resolve(library, b.sd_bus_flush_close_unref, "sd_bus_flush_close_unref") &&
        Resolve(library, b.sd_bus_get_fd, "sd_bus_get_fd") &&
        Resolve(library, b.sd_bus_get_events, "sd_bus_get_events") &&
        Resolve(library, b.sd_bus_get_timeout, "sd_bus_get_timeout") &&
        Resolve(library, b.sd_bus_process, "sd_bus_process") &&
        Resolve(library, b.sd_bus_get_unique_name, "sd_bus_get_unique_name") &&
        Resolve(library, b.sd_bus_call_async, "sd_bus_call_async") &&
        Resolve(library, b.sd_bus_add_fallback_vtable, "sd_bus_add_fallback_vtable") &&
        Resolve(library, b.sd_bus_add_object_vtable, "sd_bus_add_object_vtable") &&
        Resolve(library, b.sd_bus_slot_unref, "sd_bus_slot_unref") &&
        Resolve(library, b.sd_bus_message_new_method_call, "sd_bus_message_new_method_call") &&
        Resolve(library, b.sd_bus_message_new_signal, "sd_bus_message_new_signal") &&
        Resolve(library, b.sd_bus_message_new_method_return, "sd_bus_message_new_method_return") &&
        Resolve(library, b.sd_bus_message_set_auto_start, "sd_bus_message_set_auto_start") &&
        Resolve(library, b.sd_bus_message_unref, "sd_bus_message_unref") &&
        Resolve(library, b.sd_bus_message_append, "sd_bus_message_append") &&
        Resolve(library, b.sd_bus_message_open_container, "sd_bus_message_open_container") &&
        Resolve(library, b.sd_bus_message_close_container, "sd_bus_message_close_container") &&
        Resolve(library, b.sd_bus_message_read, "sd_bus_message_read") &&
        Resolve(library, b.sd_bus_message_is_method_error, "sd_bus_message_is_method_error") &&
        Resolve(library, b.sd_bus_message_get_path, "sd_bus_message_get_path") &&
        Resolve(library, b.sd_bus_send, "sd_bus_send") &&
        Resolve(library, b.sd_bus_reply_method_return, "sd_bus_reply_method_return") &&
        Resolve(library, b.sd_bus_error_set, "sd_bus_error_set");
    return complete ? std::move(bus) : nullptr;
}

SdBus::~SdBus() {
    dlclose(library_);
}

} // namespace atspi
