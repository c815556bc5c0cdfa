#pragma once

#include "wsi/x11/Presenter.h"

#include <sys/uio.h>
#include <vector>

namespace wsi::x11 {

// Sends the pixels inside PutImage requests, in bands of rows that each fit the server's
// request limit. The pixels travel in the requests, so nothing is shared with the server and
// nothing needs to wait for it. Where the server's pixels are the program's, each row is written
// to the socket straight from the surface; else the band is converted into a buffer first.
class PutImagePresenter final : public Presenter {
public:
    PutImagePresenter(xcb_connection_t* connection, xcb_gcontext_t gc, ImageFormat format);

    std::uint32_t Put(xcb_window_t window, const gdi::Surface& pixels,
                      const gdi::RECT& area) override;
    void Seen(std::uint32_t) override {}

private:
    std::uint32_t PutConverted(xcb_window_t window, const gdi::Surface& pixels,
                               const gdi::RECT& band);
    std::uint32_t PutRows(xcb_window_t window, const gdi::Surface& pixels, const gdi::RECT& band);

    xcb_connection_t* connection_;
    xcb_gcontext_t gc_;
    ImageFormat format_;
    std::size_t maximumRequestBytes_;
    std::vector<std::uint8_t> band_;
    // The pieces of one request sent from the surface's rows, kept for the next.
    std::vector<iovec> rows_;
};

} // namespace wsi::x11
