// A pointer for end-to-end tests under a wlroots compositor, which has no pointer device of its
// own when it runs headless: a virtual pointer that stays while this program runs. Commands
// come on stdin, one a line; each is answered with "ok" once the compositor has taken it:
//   move X Y WIDTH HEIGHT   the pointer to (X, Y) of a WIDTH x HEIGHT layout of the outputs
//   press | release [right] the left button, or the right one
// "ready" comes first, once the pointer exists.
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <cstdint>
#include <cstring>
#include <iostream>
#include <linux/input-event-codes.h>
#include <sstream>
#include <string>
#include <wayland-client.h>

namespace {

struct Globals {
    wl_seat* Seat = nullptr;
    zwlr_virtual_pointer_manager_v1* Manager = nullptr;
};

void Announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    auto& globals = *static_cast<Globals*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !globals.Seat) {
        globals.Seat =
            static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    } else if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0) {
        globals.Manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
            wl_registry_bind(registry, name, &zwlr_virtual_pointer_manager_v1_interface, 1));
    }
}

void Withdraw(void*, wl_registry*, std::uint32_t) {}

bool Perform(zwlr_virtual_pointer_v1* pointer, const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "move") {
        std::uint32_t x = 0, y = 0, width = 0, height = 0;
        if (!(words >> x >> y >> width >> height)) {
            return false;
        }
        zwlr_virtual_pointer_v1_motion_absolute(pointer, 0, x, y, width, height);
    } else if (command == "press" || command == "release") {
        std::string which;
        words >> which;
        zwlr_virtual_pointer_v1_button(pointer, 0, which == "right" ? BTN_RIGHT : BTN_LEFT,
                                       command == "press" ? WL_POINTER_BUTTON_STATE_PRESSED
                                                          : WL_POINTER_BUTTON_STATE_RELEASED);
    } else {
        return false;
    }
    zwlr_virtual_pointer_v1_frame(pointer);
    return true;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::cerr << "virtual_pointer: no Wayland compositor\n";
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    static constexpr wl_registry_listener listener{Announce, Withdraw};
    wl_registry_add_listener(registry, &listener, &globals);
    wl_display_roundtrip(display);
    if (!globals.Manager) {
        std::cerr << "virtual_pointer: the compositor has no virtual-pointer protocol\n";
        return 1;
    }
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(globals.Manager, globals.Seat);
    wl_display_roundtrip(display);
    std::cout << "ready" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
        const bool done = Perform(pointer, line);
        if (wl_display_roundtrip(display) < 0) {
            std::cerr << "virtual_pointer: lost the compositor\n";
            return 1;
        }
        std::cout << (done ? "ok" : "unknown command") << std::endl;
    }
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(globals.Manager);
    if (globals.Seat) {
        wl_seat_destroy(globals.Seat);
    }
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return 0;
}
