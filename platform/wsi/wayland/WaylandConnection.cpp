/*
 * Connects to the compositor and collects the globals it announces. The constructor installs the
 * registry listener and makes two blocking round trips, during which Announce binds each global of
 * interest and AddOutput starts listening to each output; then it checks that the required ones
 * came. The listeners stay in place, so later dispatches of the display keep the outputs and their
 * scales current through the same methods, and the size and scale queries compute their answers
 * from that list at each call.
 */
#include "wsi/wayland/WaylandConnection.h"

#include "wsi/DisplayUnavailable.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace wsi {

namespace {

// Surface damage in buffer pixels came with version 4.
constexpr std::uint32_t CompositorVersion = 4;
// Scale and done events came with version 2.
constexpr std::uint32_t OutputVersion = 2;
// Seats up to version 5 send nothing the program cannot read.
constexpr std::uint32_t SeatVersion = 5;
// Caps what Scale reports: outputs of scale 1 and 2 give 2, while one of scale 6 gives 4.
constexpr int LargestScale = 4;
// Toplevels are told of tiling from version 2 on; later versions add events the windows read
// or ignore (configure_bounds, wm_capabilities) and popup requests the program does not make.
constexpr std::uint32_t ShellVersion = 5;

// The registry returns an untyped proxy, so T has to be the type that `interface` describes. The
// version must not exceed the announced one, since asking for more is a protocol error that ends
// the connection.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t version) {
    return static_cast<T*>(wl_registry_bind(registry, name, &interface, version));
}

// Used for messages only; the connection itself is made with a null name, which has libwayland
// consult the environment.
std::string DisplayName() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    return name && *name ? name : "wayland-0";
}

} // namespace

WaylandConnection::WaylandConnection(SeatAdded seatAdded)
    : display_(wl_display_connect(nullptr)), seatAdded_(std::move(seatAdded)) {
    if (!display_)
        throw DisplayUnavailable("cannot connect to the Wayland compositor \"" + DisplayName() +
                                 "\": " + std::strerror(errno));
    registry_.reset(wl_display_get_registry(display_.get()));
    static constexpr wl_registry_listener listener{
        .global =
            [](void* self, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version) {
                static_cast<WaylandConnection*>(self)->Announce(registry, name, interface, version);
            },
        .global_remove =
            [](void* self, wl_registry*, std::uint32_t name) {
                static_cast<WaylandConnection*>(self)->Withdraw(name);
            },
    };
    // Must come before the round trips, as events are dispatched during them.
    wl_registry_add_listener(registry_.get(), &listener, this);
    // The first round trip brings the globals, the second what the outputs say of themselves.
    for (int trip = 0; trip < 2; ++trip) {
        if (wl_display_roundtrip(display_.get()) < 0)
            throw DisplayUnavailable("the Wayland compositor \"" + DisplayName() +
                                     "\" closed the connection while it started");
    }
    // A compositor global older than version 4 was never bound, so it is reported here as lacking.
    // Decorations, activation and the viewporter are not checked: they simply stay null.
    Require(compositor_ != nullptr, "wl_compositor version 4");
    Require(shm_ != nullptr, "wl_shm");
    Require(subcompositor_ != nullptr, "wl_subcompositor");
    Require(shell_ != nullptr, "xdg_wm_base");
}

WaylandConnection::~WaylandConnection() {
    // The proxies have to go while the connection is open. display_ is declared first, so it is
    // destroyed last, after this body has run. Seats are not released here, since they belong to
    // whoever took them.
    outputs_.clear();
    viewporter_.reset();
    activation_.reset();
    decorations_.reset();
    shell_.reset();
    subcompositor_.reset();
    shm_.reset();
    compositor_.reset();
    registry_.reset();
}

int WaylandConnection::Scale() const {
    int scale = 1;
    for (const auto& output : outputs_)
        scale = std::max(scale, output->Scale);
    return std::min(scale, LargestScale);
}

gdi::SIZE WaylandConnection::ScreenSize() const {
    return outputs_.empty() ? gdi::SIZE{} : outputs_.front()->Mode;
}

// Width and height are taken separately, so the result may match no single output: 1920 x 1080
// beside 1080 x 1920 gives 1920 x 1920.
gdi::SIZE WaylandConnection::LargestOutputSize() const {
    gdi::SIZE largest;
    for (const auto& output : outputs_) {
        largest = {std::max(largest.cx, output->Mode.cx), std::max(largest.cy, output->Mode.cy)};
    }
    return largest;
}

// Runs for each global, both during the constructor and whenever one appears later. Interfaces
// that match no branch are ignored.
void WaylandConnection::Announce(wl_registry* registry, std::uint32_t name, const char* interface,
                                 std::uint32_t version) {
    const std::string_view which = interface;
    if (which == wl_compositor_interface.name && version >= CompositorVersion) {
        compositor_.reset(
            Bind<wl_compositor>(registry, name, wl_compositor_interface, CompositorVersion));
    } else if (which == wl_subcompositor_interface.name) {
        subcompositor_.reset(Bind<wl_subcompositor>(registry, name, wl_subcompositor_interface, 1));
    } else if (which == wl_shm_interface.name) {
        shm_.reset(Bind<wl_shm>(registry, name, wl_shm_interface, 1));
    } else if (which == xdg_wm_base_interface.name) {
        shell_.reset(Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface,
                                       std::min(version, ShellVersion)));
        // A compositor may treat a client that leaves pings unanswered as hung.
        static constexpr xdg_wm_base_listener listener{
            .ping = [](void*, xdg_wm_base* shell,
                       std::uint32_t serial) { xdg_wm_base_pong(shell, serial); },
        };
        xdg_wm_base_add_listener(shell_.get(), &listener, this);
    } else if (which == zxdg_decoration_manager_v1_interface.name) {
        decorations_.reset(Bind<zxdg_decoration_manager_v1>(
            registry, name, zxdg_decoration_manager_v1_interface, 1));
    } else if (which == xdg_activation_v1_interface.name) {
        activation_.reset(Bind<xdg_activation_v1>(registry, name, xdg_activation_v1_interface, 1));
    } else if (which == wp_viewporter_interface.name) {
        viewporter_.reset(Bind<wp_viewporter>(registry, name, wp_viewporter_interface, 1));
    } else if (which == wl_output_interface.name && version >= OutputVersion) {
        AddOutput(registry, name, version);
    } else if (which == wl_seat_interface.name) {
        // The first seats arrive while the constructor is still running, so the callback must not
        // rely on a finished WaylandConnection.
        seatAdded_(
            Bind<wl_seat>(registry, name, wl_seat_interface, std::min(version, SeatVersion)));
    }
}

// The registry reports only the number of the removed global. Numbers of other kinds of globals
// match no output and change nothing.
void WaylandConnection::Withdraw(std::uint32_t name) {
    std::erase_if(outputs_, [name](const auto& output) { return output->Name == name; });
}

// The listener keeps a pointer to the Output, which is why each is allocated on its own: the
// vector may grow without moving it.
void WaylandConnection::AddOutput(wl_registry* registry, std::uint32_t name, std::uint32_t) {
    auto& output = *outputs_.emplace_back(std::make_unique<Output>());
    output.Name = name;
    output.Handle.reset(Bind<wl_output>(registry, name, wl_output_interface, OutputVersion));
    // libwayland aborts on an event whose handler is null, so even unused events get an empty one.
    // Name and description belong to version 4 and do not arrive at the version bound here.
    static constexpr wl_output_listener listener{
        .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                       std::int32_t, const char*, const char*, std::int32_t) {},
        .mode =
            [](void* self, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
               std::int32_t) {
                // An output may list several modes; only the current one counts.
                if (flags & WL_OUTPUT_MODE_CURRENT) {
                    static_cast<Output*>(self)->Mode = {width, height};
                }
            },
        .done = [](void*, wl_output*) {},
        .scale =
            [](void* self, wl_output*, std::int32_t factor) {
                static_cast<Output*>(self)->Scale = std::max(factor, 1);
            },
        .name = [](void*, wl_output*, const char*) {},
        .description = [](void*, wl_output*, const char*) {},
    };
    wl_output_add_listener(output.Handle.get(), &listener, &output);
}

void WaylandConnection::Require(bool present, const char* what) const {
    if (!present)
        throw DisplayUnavailable("the Wayland compositor \"" + DisplayName() + "\" lacks " + what +
                                 ", which the program needs");
}

} // namespace wsi
