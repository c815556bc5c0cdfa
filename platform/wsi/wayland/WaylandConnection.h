#pragma once

#include "gdi/Types.h"
#include "wsi/wayland/WaylandProxy.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace wsi {

// The connection to the compositor and the globals the program uses: the compositor, shared
// memory, the shell, the outputs (for their scale and size) and, where offered, server-side
// decorations, activation and viewports. Seats are handed on as they are announced.
class WaylandConnection {
public:
    using SeatAdded = std::function<void(wl_seat* seat)>;

    // Connects to the compositor the environment names and learns its globals and outputs.
    // Throws DisplayUnavailable, with the reason, when there is none or it lacks what the
    // program needs. `seatAdded` takes each seat (now or later) and owns it from then on.
    explicit WaylandConnection(SeatAdded seatAdded);
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* Display() const { return display_.get(); }
    wl_compositor* Compositor() const { return compositor_.get(); }
    wl_shm* Shm() const { return shm_.get(); }
    xdg_wm_base* Shell() const { return shell_.get(); }
    wl_subcompositor* Subcompositor() const { return subcompositor_.get(); }
    // Null where the compositor leaves decorations to clients.
    zxdg_decoration_manager_v1* Decorations() const { return decorations_.get(); }
    // Null where the compositor offers no activation.
    xdg_activation_v1* Activation() const { return activation_.get(); }
    // Null where the compositor cannot scale a buffer to a surface's size.
    wp_viewporter* Viewporter() const { return viewporter_.get(); }

    // The largest integer scale of the outputs, 1 without any.
    int Scale() const;
    // The first output's mode in pixels; empty without outputs.
    gdi::SIZE ScreenSize() const;
    // The widest and the tallest of the outputs' modes in pixels; empty without outputs.
    gdi::SIZE LargestOutputSize() const;

private:
    struct Output {
        std::uint32_t Name = 0;
        Proxy<wl_output> Handle;
        int Scale = 1;
        gdi::SIZE Mode;
    };

    void Announce(wl_registry* registry, std::uint32_t name, const char* interface,
                  std::uint32_t version);
    void Withdraw(std::uint32_t name);
    void AddOutput(wl_registry* registry, std::uint32_t name, std::uint32_t version);
    void Require(bool present, const char* what) const;

    Proxy<wl_display> display_;
    Proxy<wl_registry> registry_;
    Proxy<wl_compositor> compositor_;
    Proxy<wl_shm> shm_;
    Proxy<wl_subcompositor> subcompositor_;
    Proxy<xdg_wm_base> shell_;
    Proxy<zxdg_decoration_manager_v1> decorations_;
    Proxy<xdg_activation_v1> activation_;
    Proxy<wp_viewporter> viewporter_;
    std::vector<std::unique_ptr<Output>> outputs_;
    SeatAdded seatAdded_;
};

} // namespace wsi
