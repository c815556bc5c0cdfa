#include "wsi/x11/PutImagePresenter.h"

#include <algorithm>

namespace wsi::x11 {

namespace {

// The fixed part of a PutImage request.
constexpr std::size_t PutImageHeaderBytes = 24;
// The most a band holds (a row at least), far under the server's request limit: the buffer is
// kept between presents, so a first frame of the whole window would otherwise hold its size for
// good where a tick needs the strip's rows, and a larger present goes in more requests instead.
constexpr std::size_t BandBytes = 64 * 1024;

} // namespace

PutImagePresenter::PutImagePresenter(xcb_connection_t* connection, xcb_gcontext_t gc,
                                     ImageFormat format)
    : connection_(connection), gc_(gc), format_(format),
      maximumRequestBytes_(std::size_t(xcb_get_maximum_request_length(connection)) * 4) {}

void PutImagePresenter::Put(xcb_window_t window, const gdi::Surface& pixels,
                            const gdi::RECT& area) {
    const std::size_t stride = format_.Stride(area.Width());
    const std::size_t room = std::min(
        BandBytes, maximumRequestBytes_ - std::min(maximumRequestBytes_, PutImageHeaderBytes));
    const int bandRows = int(std::clamp<std::size_t>(room / stride, 1, std::size_t(area.Height())));
    band_.resize(stride * std::size_t(bandRows));
    for (int top = area.top; top < area.bottom; top += bandRows) {
        const int rows = std::min(bandRows, area.bottom - top);
        for (int row = 0; row < rows; ++row)
            format_.Pixels.ConvertRow(pixels.Row(top + row) + area.left, area.Width(),
                                      band_.data() + std::size_t(row) * stride);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, gc_,
                      std::uint16_t(area.Width()), std::uint16_t(rows), std::int16_t(area.left),
                      std::int16_t(top), 0, format_.Depth,
                      std::uint32_t(stride * std::size_t(rows)), band_.data());
    }
    if (band_.capacity() > BandBytes) {
        band_.clear();
        band_.shrink_to_fit();
    }
}

} // namespace wsi::x11
