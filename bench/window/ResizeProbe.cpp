// Resizes another client's window as a user would and tells when the resized window is finished:
//   resize_probe WINDOW WIDTH HEIGHT
// reads the colour of the window's bottom-right pixel, resizes it to WIDTH x HEIGHT and polls the
// new bottom-right pixel every 0.5 ms until it shows that colour again, the last pixel a client
// painting in rows would reach. Prints the microseconds from the resize to then, or -1 when it
// does not come within ten seconds. The window must lie wholly on the screen, at both sizes.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <thread>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

std::optional<std::uint32_t> PixelAt(xcb_connection_t* connection, xcb_window_t window, int x,
                                     int y) {
    xcb_get_image_reply_t* reply =
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                          std::int16_t(x), std::int16_t(y), 1, 1, 0x00FFFFFF),
                            nullptr);
    if (reply == nullptr)
        return std::nullopt;
    std::optional<std::uint32_t> pixel;
    if (xcb_get_image_data_length(reply) >= 4)
        pixel = *reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(reply)) & 0x00FFFFFF;
    std::free(reply);
    return pixel;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: resize_probe WINDOW WIDTH HEIGHT\n");
        return 2;
    }
    const auto window = xcb_window_t(std::strtoul(argv[1], nullptr, 0));
    const int width = std::atoi(argv[2]);
    const int height = std::atoi(argv[3]);
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "resize_probe: cannot open the display\n");
        return 1;
    }
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) {
        std::fprintf(stderr, "resize_probe: no window %s\n", argv[1]);
        return 1;
    }
    const std::optional<std::uint32_t> finished =
        PixelAt(connection, window, geometry->width - 1, geometry->height - 1);
    std::free(geometry);
    if (!finished) {
        std::fprintf(stderr, "resize_probe: the window's corner cannot be read\n");
        return 1;
    }
    const std::uint32_t size[] = {std::uint32_t(width), std::uint32_t(height)};
    const Clock::time_point start = Clock::now();
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                         size);
    xcb_flush(connection);
    long long shown = -1;
    while (Clock::now() - start < std::chrono::seconds(10)) {
        if (PixelAt(connection, window, width - 1, height - 1) == finished) {
            shown =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("%lld\n", shown);
    xcb_disconnect(connection);
    return 0;
}
