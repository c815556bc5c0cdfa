#pragma once

#include "gdi/Surface.h"
#include "gdi/Types.h"
#include "wsi/x11/PixelFormat.h"

#include <cstddef>
#include <cstdint>
#include <xcb/xcb.h>

namespace wsi::x11 {

// How the server wants a window's image: the pixel layout, the depth and the row padding.
struct ImageFormat {
    PixelFormat Pixels;
    std::uint8_t Depth = 24;
    int ScanlinePadBytes = 4;

    // Bytes per row of an image `width` pixels wide.
    std::size_t Stride(int width) const {
        const std::size_t bytes = std::size_t(width) * std::size_t(Pixels.BytesPerPixel());
        const auto pad = std::size_t(ScanlinePadBytes);
        return (bytes + pad - 1) / pad * pad;
    }
};

// Puts rectangles of the program's pixels on windows of the server.
class Presenter {
public:
    virtual ~Presenter() = default;

    // Copies `area` (within the surface) of `pixels` to the same place in `window`. The
    // surface may be written again as soon as this returns. Returns the sequence number of the
    // last request it sent.
    virtual std::uint32_t Put(xcb_window_t window, const gdi::Surface& pixels,
                              const gdi::RECT& area) = 0;
    // Tells of a report from the server that carries the sequence number of the last request
    // the server has carried out.
    virtual void Seen(std::uint32_t sequence) = 0;
};

} // namespace wsi::x11
