/*
 * Loads libsystemd at run time and looks up the sd-bus functions the bridge calls, so a system
 * without the library is a case to handle, not a failure to start. Load returns either an object
 * with every listed function found or null, so callers need not test single pointers.
 */
#include "atspi/SdBus.h"

namespace atspi {

// The name carries the major version because that is the one present at run time; the plain
// libsystemd.so usually comes with development packages. A failed open shows only in IsOpen, which
// Load checks.
SdBus::SdBus() : library_("libsystemd.so.0") {}

std::unique_ptr<SdBus> SdBus::Load() {
    // Owned from the start, so the early return and an incomplete lookup both free it.
    std::unique_ptr<SdBus> bus(new SdBus);
    if (!bus->library_.IsOpen())
        return nullptr;
    SdBus& b = *bus;
    const base::SharedLibrary& library = b.library_;
    // The chain stops at the first name not found, so a library that lacks even one function
    // counts as no library at all. A function added to the class needs its line here too, with the
    // name that belongs to its member, or Load would report success without having looked it up.
    const bool complete =
        library.Find(b.sd_bus_open_user, "sd_bus_open_user") &&
        library.Find(b.sd_bus_new, "sd_bus_new") &&
        library.Find(b.sd_bus_set_address, "sd_bus_set_address") &&
        library.Find(b.sd_bus_set_bus_client, "sd_bus_set_bus_client") &&
        library.Find(b.sd_bus_start, "sd_bus_start") &&
        library.Find(b.sd_bus_set_connected_signal, "sd_bus_set_connected_signal") &&
        library.Find(b.sd_bus_close_unref, "sd_bus_close_unref") &&
        library.Find(b.sd_bus_get_fd, "sd_bus_get_fd") &&
        library.Find(b.sd_bus_get_events, "sd_bus_get_events") &&
        library.Find(b.sd_bus_get_timeout, "sd_bus_get_timeout") &&
        library.Find(b.sd_bus_process, "sd_bus_process") &&
        library.Find(b.sd_bus_get_n_queued_write, "sd_bus_get_n_queued_write") &&
        library.Find(b.sd_bus_add_filter, "sd_bus_add_filter") &&
        library.Find(b.sd_bus_get_unique_name, "sd_bus_get_unique_name") &&
        library.Find(b.sd_bus_call_async, "sd_bus_call_async") &&
        library.Find(b.sd_bus_add_fallback_vtable, "sd_bus_add_fallback_vtable") &&
        library.Find(b.sd_bus_add_object_vtable, "sd_bus_add_object_vtable") &&
        library.Find(b.sd_bus_slot_unref, "sd_bus_slot_unref") &&
        library.Find(b.sd_bus_message_new_method_call, "sd_bus_message_new_method_call") &&
        library.Find(b.sd_bus_message_new_signal, "sd_bus_message_new_signal") &&
        library.Find(b.sd_bus_message_new_method_return, "sd_bus_message_new_method_return") &&
        library.Find(b.sd_bus_message_set_auto_start, "sd_bus_message_set_auto_start") &&
        library.Find(b.sd_bus_message_unref, "sd_bus_message_unref") &&
        library.Find(b.sd_bus_message_append, "sd_bus_message_append") &&
        library.Find(b.sd_bus_message_open_container, "sd_bus_message_open_container") &&
        library.Find(b.sd_bus_message_close_container, "sd_bus_message_close_container") &&
        library.Find(b.sd_bus_message_read, "sd_bus_message_read") &&
        library.Find(b.sd_bus_message_is_method_error, "sd_bus_message_is_method_error") &&
        library.Find(b.sd_bus_message_is_signal, "sd_bus_message_is_signal") &&
        library.Find(b.sd_bus_message_get_path, "sd_bus_message_get_path") &&
        library.Find(b.sd_bus_send, "sd_bus_send") &&
        library.Find(b.sd_bus_reply_method_return, "sd_bus_reply_method_return") &&
        library.Find(b.sd_bus_error_set, "sd_bus_error_set");
    // The move must be written out, since a local named inside a conditional expression is not
    // moved from by itself.
    return complete ? std::move(bus) : nullptr;
}

SdBus::~SdBus() = default;

} // namespace atspi
