// The least an X program can do for the program's tick, as a floor under its CPU and memory:
//   tick_floor [--glyphs [--put-image]]
// opens a 572 x 54 window titled TickFloor and wakes every 200 ms on the same grid as Timer1.
// Bare, a wake-up is all it does. With --glyphs it draws the program's 17 glyphs at 17 pixels in
// reddish colours on a white strip at each tick, from bitmaps FreeType rendered once (the faces
// fontconfig gives for "Tahoma", as the program's kept glyph cache would hold them; the faces
// stay open, as a program that may draw other glyphs keeps them), and puts the strip's rows on
// the window from one shared-memory segment, written again without waiting for the server: the
// cheapest present there is, though not a sound one. With --put-image it sends the strip's rows
// inside a PutImage request instead, through the socket: the present the program makes on a
// server that gives no proof that a segment is free without a second wake-up.
#include "FloorStrip.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <vector>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

constexpr std::uint16_t Width = 572;
constexpr std::uint16_t Height = 54;
constexpr std::int64_t TickNanoseconds = 200'000'000;

std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv) {
    const bool glyphs = argc > 1 && std::strcmp(argv[1], "--glyphs") == 0;
    const bool putImage = glyphs && argc > 2 && std::strcmp(argv[2], "--put-image") == 0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "tick_floor: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {0xF0F0F0, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, Width, Height,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char title[] = "TickFloor";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, sizeof title - 1, title);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, 0, nullptr);
    // The faces live as long as the library, which ends with the process.
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    const std::vector<Glyph> strip = glyphs ? RenderSampleText(library) : std::vector<Glyph>{};
    const std::size_t size = std::size_t(StripWidth) * StripRows * 4;
    const int descriptor = memfd_create("tick-floor", MFD_CLOEXEC);
    if (descriptor < 0 || ftruncate(descriptor, off_t(size)) != 0)
        return 1;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (memory == MAP_FAILED)
        return 1;
    auto* pixels = static_cast<std::uint32_t*>(memory);
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    xcb_shm_attach_fd(connection, segment, descriptor, 1);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    std::int64_t next = Now() / TickNanoseconds * TickNanoseconds + TickNanoseconds;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            std::free(event);
        if (xcb_connection_has_error(connection) != 0)
            return 0;
        const std::int64_t remaining = std::max<std::int64_t>(0, next - Now());
        const timespec timeout{time_t(remaining / 1'000'000'000), long(remaining % 1'000'000'000)};
        pollfd descriptors{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (ppoll(&descriptors, 1, &timeout, nullptr) != 0 || Now() < next)
            continue;
        next += TickNanoseconds;
        if (!glyphs)
            continue;
        DrawStrip(strip, pixels);
        if (putImage)
            xcb_put_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc, StripWidth, StripRows,
                          0, 0, 0, screen->root_depth, std::uint32_t(size),
                          static_cast<const std::uint8_t*>(memory));
        else
            xcb_shm_put_image(connection, window, gc, StripWidth, StripRows, 0, 0, StripWidth,
                              StripRows, 0, 0, screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                              segment, 0);
        xcb_flush(connection);
    }
}
