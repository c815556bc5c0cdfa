// The least an X program can do to show the program's first frame: one XCB connection, a
// 572 x 54 window titled XcbFloor, a shared-memory segment filled white and put on the window
// with ShmPutImage when it is exposed; then it waits to be ended. Its start-up time is the floor
// under the program's. Assumes the 24-bit screen of the benchmarks' Xvfb.
//   xcb_floor_window [--background]
// With --background the window's background pixel is a light grey, which the server shows
// wherever the window grows, and the white covers only the left 450 columns, where the program
// has its strip: the least a client can pay for being resized.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

constexpr std::uint16_t Width = 572;
constexpr std::uint16_t Height = 54;

constexpr std::uint16_t StripWidth = 450;
constexpr std::uint32_t Grey = 0xF0F0F0;

} // namespace

int main(int argc, char** argv) {
    const bool background = argc > 1 && std::strcmp(argv[1], "--background") == 0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "xcb_floor_window: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {Grey, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, Width, Height,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      background ? XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK : XCB_CW_EVENT_MASK,
                      background ? values : values + 1);
    const char title[] = "XcbFloor";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, sizeof title - 1, title);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, 0, nullptr);
    const std::size_t size = std::size_t(Width) * Height * 4;
    const int descriptor = memfd_create("xcb-floor", MFD_CLOEXEC);
    if (descriptor < 0 || ftruncate(descriptor, off_t(size)) != 0)
        return 1;
    void* pixels = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (pixels == MAP_FAILED)
        return 1;
    std::memset(pixels, 0xFF, size);
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    xcb_shm_attach_fd(connection, segment, descriptor, 1);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        if ((event->response_type & 0x7F) == XCB_EXPOSE) {
            xcb_shm_put_image(connection, window, gc, Width, Height, 0, 0,
                              background ? StripWidth : Width, Height, 0, 0, screen->root_depth,
                              XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment, 0);
            xcb_flush(connection);
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
