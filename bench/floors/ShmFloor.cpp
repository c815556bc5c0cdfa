// The least a Wayland client does for the program's tick, as a floor under its CPU per tick:
//   shm_floor
// one xdg-shell toplevel titled ShmFloor, 572 x 54, grey with the white strip, and two wl_shm
// buffers. Every 200 ms, on the same grid as Timer1, it draws the strip (FloorStrip.h) into a
// buffer the compositor has released, attaches it, damages the strip and commits: double buffering
// with no frame callbacks and one poll a wait.
#include "FloorStrip.h"
#include "xdg-shell-client-protocol.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

namespace {

constexpr int Width = 572;
constexpr int Height = 54;
// The period, and also the grid: main rounds the clock down to a multiple of it and adds one, so a
// start at 1.33 s has its first tick at 1.4 s.
constexpr std::int64_t TickNanoseconds = 200'000'000;

// One of the two pictures in the shared mapping. Busy holds from the commit in Show until the
// compositor's release event; while it is set, the pixels must not be written. The listener keeps
// the Buffer's address, so it must not move.
struct Buffer {
    wl_buffer* Handle = nullptr;
    std::uint32_t* Pixels = nullptr;
    bool Busy = false;
};

// State the listeners fill in through their data pointer, so it has to stay in place while events
// are dispatched. The three globals stay null when the compositor does not offer them.
struct Client {
    wl_compositor* Compositor = nullptr;
    wl_shm* Shm = nullptr;
    xdg_wm_base* Shell = nullptr;
    bool Configured = false;
    bool Closed = false;
    Buffer Buffers[2];
};

// Monotonic time, so that setting the wall clock neither delays nor bunches the ticks.
std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Called once per global the compositor offers; it binds the three that are needed and ignores the
// others. The compositor is bound at version 4 because wl_surface_damage_buffer, which Show uses,
// first exists there.
void Announce(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
    auto& client = *static_cast<Client*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        client.Compositor = static_cast<wl_compositor*>(
            wl_registry_bind(registry, name, &wl_compositor_interface, 4));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        client.Shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        client.Shell =
            static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
}

void Withdraw(void*, wl_registry*, std::uint32_t) {}

// An unanswered ping lets the compositor treat the window as hung.
void Ping(void*, xdg_wm_base* shell, std::uint32_t serial) {
    xdg_wm_base_pong(shell, serial);
}

// The acknowledgement must precede the commit that answers this configure. Configured ends main's
// first wait, after which a buffer may be attached.
void Configure(void* data, xdg_surface* surface, std::uint32_t serial) {
    xdg_surface_ack_configure(surface, serial);
    static_cast<Client*>(data)->Configured = true;
}

// Suggested sizes are ignored: the window keeps the size of its buffers.
void ToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}

void ToplevelClose(void* data, xdg_toplevel*) {
    static_cast<Client*>(data)->Closed = true;
}

// The data pointer is the Buffer itself, as registered in MakeBuffers, so no search by handle is
// needed.
void Released(void* data, wl_buffer*) {
    static_cast<Buffer*>(data)->Busy = false;
}

const wl_registry_listener RegistryListener{Announce, Withdraw};
const xdg_wm_base_listener ShellListener{Ping};
const xdg_surface_listener SurfaceListener{Configure};
// The shell is bound at version 1, which sends neither bounds nor capabilities.
const xdg_toplevel_listener ToplevelListener{ToplevelConfigure, ToplevelClose, nullptr, nullptr};
const wl_buffer_listener BufferListener{Released};

// Puts both buffers into one memory file, back to back. Each takes 572 * 54 * 4 = 123552 bytes, so
// the second starts at that byte, or 30888 pixels into the mapping. False means that the file or
// its mapping could not be made.
bool MakeBuffers(Client& client) {
    const std::size_t bytes = std::size_t(Width) * Height * 4;
    const int descriptor = memfd_create("shm-floor", MFD_CLOEXEC);
    if (descriptor < 0 || ftruncate(descriptor, off_t(2 * bytes)) != 0)
        return false;
    void* memory = mmap(nullptr, 2 * bytes, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (memory == MAP_FAILED)
        return false;
    wl_shm_pool* pool = wl_shm_create_pool(client.Shm, descriptor, int(2 * bytes));
    // The mapping outlives the descriptor, and libwayland keeps its own duplicate for the request
    // still to be sent.
    close(descriptor);
    for (int i = 0; i < 2; ++i) {
        Buffer& buffer = client.Buffers[i];
        buffer.Pixels = static_cast<std::uint32_t*>(memory) + std::size_t(i) * Width * Height;
        // Grey everywhere first, then the left 450 columns white over the full height; the ticks
        // later rewrite only the top 20 rows.
        std::fill_n(buffer.Pixels, std::size_t(Width) * Height, 0xFFF0F0F0u);
        for (int y = 0; y < Height; ++y)
            std::fill_n(buffer.Pixels + std::size_t(y) * Width, StripWidth, 0xFFFFFFFFu);
        // XRGB8888 ignores the top byte, so the strip's pixels, whose top byte is 0, show as
        // opaque.
        buffer.Handle = wl_shm_pool_create_buffer(pool, int(std::size_t(i) * bytes), Width, Height,
                                                  Width * 4, WL_SHM_FORMAT_XRGB8888);
        wl_buffer_add_listener(buffer.Handle, &BufferListener, &buffer);
    }
    // The buffers keep the pool's memory alive on the compositor's side.
    wl_shm_pool_destroy(pool);
    return true;
}

// Attach and damage are only pending until the commit applies them together. The damage must cover
// every pixel that differs from what is on the screen.
void Show(wl_surface* surface, Buffer& buffer, int damageWidth, int damageHeight) {
    wl_surface_attach(surface, buffer.Handle, 0, 0);
    wl_surface_damage_buffer(surface, 0, 0, damageWidth, damageHeight);
    wl_surface_commit(surface);
    buffer.Busy = true;
}

} // namespace

int main() {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "shm_floor: no Wayland display\n");
        return 1;
    }
    Client client;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &RegistryListener, &client);
    // Waits until the compositor has handled the registry request, so that Announce has seen every
    // global before the check below.
    wl_display_roundtrip(display);
    if (client.Compositor == nullptr || client.Shm == nullptr || client.Shell == nullptr ||
        !MakeBuffers(client))
        return 1;
    xdg_wm_base_add_listener(client.Shell, &ShellListener, nullptr);
    wl_surface* surface = wl_compositor_create_surface(client.Compositor);
    xdg_surface* shellSurface = xdg_wm_base_get_xdg_surface(client.Shell, surface);
    xdg_surface_add_listener(shellSurface, &SurfaceListener, &client);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(shellSurface);
    xdg_toplevel_add_listener(toplevel, &ToplevelListener, &client);
    xdg_toplevel_set_title(toplevel, "ShmFloor");
    xdg_toplevel_set_app_id(toplevel, "shm-floor");
    // A first commit without a buffer asks for the initial configure; xdg-shell forbids attaching
    // a buffer before that has arrived and been acknowledged.
    wl_surface_commit(surface);
    while (!client.Configured && wl_display_dispatch(display) >= 0) {
    }
    Show(surface, client.Buffers[0], Width, Height);
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    const std::vector<Glyph> strip = RenderSampleText(library);
    // Each tick draws the whole strip, so a buffer never lacks what the other showed.
    std::int64_t next = Now() / TickNanoseconds * TickNanoseconds + TickNanoseconds;
    // The strip is drawn here with rows of 450 pixels, then copied row by row, because the
    // buffers' rows are 572 pixels long.
    std::vector<std::uint32_t> drawn(std::size_t(StripWidth) * StripRows);
    while (!client.Closed) {
        // Preparing to read fails while events are still queued, so they are dispatched first.
        // Once it succeeds, it must be paired with either a read or a cancel, as both branches
        // below do.
        while (wl_display_prepare_read(display) != 0)
            wl_display_dispatch_pending(display);
        // Requests still in the client's buffer have to leave before the sleep, or the compositor
        // could not answer them.
        wl_display_flush(display);
        // Clamped to 0, so that a late tick polls without waiting instead of passing a negative
        // timeout.
        const std::int64_t remaining = std::max<std::int64_t>(0, next - Now());
        const timespec timeout{time_t(remaining / 1'000'000'000), long(remaining % 1'000'000'000)};
        pollfd descriptor{wl_display_get_fd(display), POLLIN, 0};
        if (ppoll(&descriptor, 1, &timeout, nullptr) > 0) {
            if (wl_display_read_events(display) < 0)
                return 0;
        } else {
            wl_display_cancel_read(display);
        }
        wl_display_dispatch_pending(display);
        // An event, such as a buffer release, can end the wait early; the loop then sleeps again
        // for the rest of the period.
        if (Now() < next)
            continue;
        // Moves on by one period before a buffer is looked for: with both busy, this tick is
        // dropped and the next keeps its place on the grid.
        next += TickNanoseconds;
        Buffer* free = std::find_if(std::begin(client.Buffers), std::end(client.Buffers),
                                    [](const Buffer& buffer) { return !buffer.Busy; });
        if (free == std::end(client.Buffers))
            continue;
        DrawStrip(strip, drawn.data());
        for (int y = 0; y < StripRows; ++y)
            std::copy_n(drawn.data() + std::size_t(y) * StripWidth, StripWidth,
                        free->Pixels + std::size_t(y) * Width);
        Show(surface, *free, StripWidth, StripRows);
    }
    return 0;
}
