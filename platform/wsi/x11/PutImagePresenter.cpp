#include "wsi/x11/PutImagePresenter.h"

#include <algorithm>
#include <xcb/xcbext.h>

namespace wsi::x11 {

namespace {

// The fixed part of a PutImage request.
constexpr std::size_t PutImageHeaderBytes = 24;
// The most a band holds (a row at least), far under the server's request limit: the buffer is
// kept between presents, so a first frame of the whole window would otherwise hold its size for
// good where a tick needs the strip's rows, and a larger present goes in more requests instead.
constexpr std::size_t BandBytes = 64 * 1024;
// Rows sent as they are go one piece of the request each, well within what a write takes.
constexpr int MostRowsAsTheyAre = 256;

} // namespace

PutImagePresenter::PutImagePresenter(xcb_connection_t* connection, xcb_gcontext_t gc,
                                     ImageFormat format)
    : connection_(connection), gc_(gc), format_(format),
      maximumRequestBytes_(std::size_t(xcb_get_maximum_request_length(connection)) * 4) {}

std::uint32_t PutImagePresenter::Put(xcb_window_t window, const gdi::Surface& pixels,
                                     const gdi::RECT& area) {
    const std::size_t stride = format_.Stride(area.Width());
    const std::size_t room = std::min(
        BandBytes, maximumRequestBytes_ - std::min(maximumRequestBytes_, PutImageHeaderBytes));
    // Where the server's pixels are the program's, the rows go from the surface as they are.
    const bool rowsAsTheyAre = format_.Pixels.IsIdentity() &&
                               stride == std::size_t(area.Width()) * sizeof(gdi::Surface::Pixel);
    const int bandRows =
        std::min(int(std::clamp<std::size_t>(room / stride, 1, std::size_t(area.Height()))),
                 rowsAsTheyAre ? MostRowsAsTheyAre : area.Height());
    if (!rowsAsTheyAre)
        band_.resize(stride * std::size_t(bandRows));
    std::uint32_t last = 0;
    for (int top = area.top; top < area.bottom; top += bandRows) {
        const gdi::RECT band{area.left, top, area.right, std::min(top + bandRows, area.bottom)};
        last = rowsAsTheyAre ? PutRows(window, pixels, band) : PutConverted(window, pixels, band);
    }
    if (band_.capacity() > BandBytes) {
        band_.clear();
        band_.shrink_to_fit();
    }
    return last;
}

std::uint32_t PutImagePresenter::PutConverted(xcb_window_t window, const gdi::Surface& pixels,
                                              const gdi::RECT& band) {
    const std::size_t stride = format_.Stride(band.Width());
    for (int row = 0; row < band.Height(); ++row)
        format_.Pixels.ConvertRow(pixels.Row(band.top + row) + band.left, band.Width(),
                                  band_.data() + std::size_t(row) * stride);
    return xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_,
                         std::uint16_t(band.Width()), std::uint16_t(band.Height()),
                         std::int16_t(band.left), std::int16_t(band.top), 0, format_.Depth,
                         std::uint32_t(stride * std::size_t(band.Height())), band_.data())
        .sequence;
}

std::uint32_t PutImagePresenter::PutRows(xcb_window_t window, const gdi::Surface& pixels,
                                         const gdi::RECT& band) {
    xcb_put_image_request_t header{};
    header.format = XCB_IMAGE_FORMAT_Z_PIXMAP;
    header.drawable = window;
    header.gc = gc_;
    header.width = std::uint16_t(band.Width());
    header.height = std::uint16_t(band.Height());
    header.dst_x = std::int16_t(band.left);
    header.dst_y = std::int16_t(band.top);
    header.depth = format_.Depth;
    // XCB may use the two entries before the request's own.
    rows_.assign(2, iovec{});
    rows_.push_back({&header, sizeof header});
    const std::size_t rowBytes = std::size_t(band.Width()) * sizeof(gdi::Surface::Pixel);
    // XCB writes only into the request's fixed part; the rows are read.
    for (int y = band.top; y < band.bottom; ++y)
        rows_.push_back({const_cast<gdi::Surface::Pixel*>(pixels.Row(y) + band.left), rowBytes});
    const xcb_protocol_request_t request{rows_.size() - 2, nullptr, XCB_PUT_IMAGE, 1};
    return xcb_send_request(connection_, 0, rows_.data() + 2, &request);
}

} // namespace wsi::x11
