#include "wsi/wayland/WaylandWindowSystem.h"

#include "base/ScreenResolution.h"
#include "wsi/LaunchTokens.h"
#include "wsi/LostConnection.h"
#include "wsi/wayland/WaylandBackend.h"
#include "wsi/wayland/WaylandWindow.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <utility>

namespace wsi {

std::unique_ptr<WindowSystem> OpenWaylandWindowSystem() {
    // The libraries are loaded once this backend is chosen; DisplayUnavailable says why not.
    LoadedWaylandLibraries();
    return std::make_unique<WaylandWindowSystem>();
}

WaylandWindowSystem::WaylandWindowSystem()
    : connection_(
          [this](wl_seat* seat) { seats_.push_back(std::make_unique<WaylandSeat>(*this, seat)); }) {
    // Taken only once the compositor answered, so that an X11 start after a failed one here
    // still finds them.
    const LaunchTokens tokens = TakeLaunchTokens();
    launchToken_ = !tokens.Activation.empty() ? tokens.Activation : tokens.StartupId;
}

WaylandWindowSystem::~WaylandWindowSystem() {
    // The seats' objects belong to the connection, which still has to be open.
    seats_.clear();
}

std::unique_ptr<Window> WaylandWindowSystem::CreateWindow(const WindowParams& params) {
    return std::make_unique<WaylandWindow>(*this, params);
}

std::optional<Event> WaylandWindowSystem::WaitEvent(std::optional<Millis> deadline) {
    // A caller looks with PollEvent before it waits, so the socket is read here only once a
    // wait has found something on it.
    for (;;) {
        if (auto event = Queued())
            return event;
        if (deadline && Now() >= *deadline)
            return std::nullopt;
        if (Sleep(deadline) && queue_.empty())
            return std::nullopt;
    }
}

std::optional<Event> WaylandWindowSystem::PollEvent() {
    // Right after a sleep, which read all the socket held when it woke, another read would
    // find nothing: a tick would pay for a second read per wake-up.
    const bool justWatched = std::exchange(socketJustWatched_, false);
    if (queue_.empty() && !justWatched)
        ReadWaiting();
    return Queued();
}

std::optional<Event> WaylandWindowSystem::Queued() {
    if (queue_.empty())
        return std::nullopt;
    Event event = queue_.front();
    queue_.pop_front();
    return event;
}

bool WaylandWindowSystem::AddWatch(DescriptorWatch& watch) {
    wait_.Watches().Add(watch);
    return true;
}

void WaylandWindowSystem::RemoveWatch(DescriptorWatch& watch) {
    wait_.Watches().Remove(watch);
}

int WaylandWindowSystem::PixelsPerInch() const {
    return base::DefaultPixelsPerInch * connection_.Scale();
}

void WaylandWindowSystem::Register(WaylandWindow& window) {
    windows_.push_back(&window);
}

void WaylandWindowSystem::Forget(WaylandWindow& window) {
    std::erase(windows_, &window);
    std::erase_if(queue_, [&](const Event& event) { return event.Target == &window; });
    for (const auto& seat : seats_)
        seat->Forget(window);
}

WaylandWindow* WaylandWindowSystem::WindowOf(const wl_surface* surface) const {
    const auto found = std::find_if(windows_.begin(), windows_.end(),
                                    [&](const WaylandWindow* w) { return w->Owns(surface); });
    return found == windows_.end() ? nullptr : *found;
}

void WaylandWindowSystem::Queue(const Event& event) {
    queue_.push_back(event);
}

void WaylandWindowSystem::QueueClose(WaylandWindow& window) {
    Event close;
    close.Type = Event::Kind::CloseRequested;
    close.Target = &window;
    Queue(close);
}

void WaylandWindowSystem::QueueResize(WaylandWindow& window) {
    Event resized;
    resized.Type = Event::Kind::Resized;
    resized.Target = &window;
    resized.Width = window.ClientSize().cx;
    resized.Height = window.ClientSize().cy;
    Queue(resized);
}

void WaylandWindowSystem::QueueFocus(WaylandWindow& window, bool gained) {
    Event focus;
    focus.Type = gained ? Event::Kind::FocusGained : Event::Kind::FocusLost;
    focus.Target = &window;
    Queue(focus);
}

void WaylandWindowSystem::Mapped(WaylandWindow& window, WindowRole role) {
    xdg_activation_v1* activation = connection_.Activation();
    if (role != WindowRole::Normal || launchToken_.empty() || !activation)
        return;
    xdg_activation_v1_activate(activation, launchToken_.c_str(), window.Surface());
    launchToken_.clear();
    Flush();
}

void WaylandWindowSystem::Flush() {
    // A full socket keeps the rest for the flush before the next wait.
    if (wl_display_flush(connection_.Display()) < 0 && errno != EAGAIN)
        ConnectionLost();
}

bool WaylandWindowSystem::PrepareRead() {
    wl_display* display = connection_.Display();
    while (wl_display_prepare_read(display) != 0) {
        if (wl_display_dispatch_pending(display) < 0)
            ConnectionLost();
    }
    const bool flushed = wl_display_flush(display) >= 0;
    if (!flushed && errno != EAGAIN) {
        wl_display_cancel_read(display);
        ConnectionLost();
    }
    return flushed;
}

void WaylandWindowSystem::ReadWaiting() {
    // The library reads without blocking: when the socket holds nothing this is one read that
    // finds nothing, no poll.
    PrepareRead();
    wl_display* display = connection_.Display();
    if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0)
        ConnectionLost();
    TakeSignals();
}

bool WaylandWindowSystem::Sleep(std::optional<Millis> deadline) {
    const bool flushed = PrepareRead();
    wl_display* display = connection_.Display();
    const short events = POLLIN | (flushed ? 0 : POLLOUT);
    const EventWait::Wake wake = wait_.Sleep(wl_display_get_fd(display), events, deadline);
    if (wake.Connection & (POLLIN | POLLERR | POLLHUP)) {
        if (wl_display_read_events(display) < 0)
            ConnectionLost();
    } else {
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0)
        ConnectionLost();
    TakeSignals();
    socketJustWatched_ = true;
    return wait_.ServeWatches();
}

void WaylandWindowSystem::TakeSignals() {
    if (signals_.TakeRequest() && !windows_.empty()) {
        // A request to end closes the program's first window, as the user closing it would.
        QueueClose(*windows_.front());
    }
}

void WaylandWindowSystem::ConnectionLost() const {
    const int error = wl_display_get_error(connection_.Display());
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code =
            wl_display_get_protocol_error(connection_.Display(), &interface, &id);
        std::fprintf(stderr, "%s: the compositor reported protocol error %u on %s@%u\n",
                     program_invocation_short_name, code, interface ? interface->name : "?", id);
    }
    EndForLostConnection();
}

} // namespace wsi
