#pragma once

#include "base/SharedLibrary.h"

#include <memory>
#include <systemd/sd-bus.h>

namespace atspi {

// The sd-bus functions the bridge uses, from libsystemd loaded when it is first needed: after
// the first frame, and only where a session bus exists. Linking it would map it and the six
// libraries it needs into every start, with or without assistive technology.
struct SdBus {
    // Null when the library cannot be loaded or lacks a function.
    static std::unique_ptr<SdBus> Load();
    ~SdBus();
    SdBus(const SdBus&) = delete;
    SdBus& operator=(const SdBus&) = delete;

    decltype(&::sd_bus_open_user) sd_bus_open_user = nullptr;
    decltype(&::sd_bus_new) sd_bus_new = nullptr;
    decltype(&::sd_bus_set_address) sd_bus_set_address = nullptr;
    decltype(&::sd_bus_set_bus_client) sd_bus_set_bus_client = nullptr;
    decltype(&::sd_bus_start) sd_bus_start = nullptr;
    decltype(&::sd_bus_set_connected_signal) sd_bus_set_connected_signal = nullptr;
    decltype(&::sd_bus_close_unref) sd_bus_close_unref = nullptr;
    decltype(&::sd_bus_get_fd) sd_bus_get_fd = nullptr;
    decltype(&::sd_bus_get_events) sd_bus_get_events = nullptr;
    decltype(&::sd_bus_get_timeout) sd_bus_get_timeout = nullptr;
    decltype(&::sd_bus_process) sd_bus_process = nullptr;
    decltype(&::sd_bus_get_n_queued_write) sd_bus_get_n_queued_write = nullptr;
    decltype(&::sd_bus_add_filter) sd_bus_add_filter = nullptr;
    decltype(&::sd_bus_get_unique_name) sd_bus_get_unique_name = nullptr;
    decltype(&::sd_bus_call_async) sd_bus_call_async = nullptr;
    decltype(&::sd_bus_add_fallback_vtable) sd_bus_add_fallback_vtable = nullptr;
    decltype(&::sd_bus_add_object_vtable) sd_bus_add_object_vtable = nullptr;
    decltype(&::sd_bus_slot_unref) sd_bus_slot_unref = nullptr;
    decltype(&::sd_bus_message_new_method_call) sd_bus_message_new_method_call = nullptr;
    decltype(&::sd_bus_message_new_signal) sd_bus_message_new_signal = nullptr;
    decltype(&::sd_bus_message_new_method_return) sd_bus_message_new_method_return = nullptr;
    decltype(&::sd_bus_message_set_auto_start) sd_bus_message_set_auto_start = nullptr;
    decltype(&::sd_bus_message_unref) sd_bus_message_unref = nullptr;
    decltype(&::sd_bus_message_append) sd_bus_message_append = nullptr;
    decltype(&::sd_bus_message_open_container) sd_bus_message_open_container = nullptr;
    decltype(&::sd_bus_message_close_container) sd_bus_message_close_container = nullptr;
    decltype(&::sd_bus_message_read) sd_bus_message_read = nullptr;
    decltype(&::sd_bus_message_is_method_error) sd_bus_message_is_method_error = nullptr;
    decltype(&::sd_bus_message_is_signal) sd_bus_message_is_signal = nullptr;
    decltype(&::sd_bus_message_get_path) sd_bus_message_get_path = nullptr;
    decltype(&::sd_bus_send) sd_bus_send = nullptr;
    decltype(&::sd_bus_reply_method_return) sd_bus_reply_method_return = nullptr;
    decltype(&::sd_bus_error_set) sd_bus_error_set = nullptr;

private:
    SdBus();

    base::SharedLibrary library_;
};

} // namespace atspi
