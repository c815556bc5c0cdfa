#pragma once

#include "wsi/x11/Presenter.h"

#include <vector>

namespace wsi::x11 {

// Sends the pixels inside PutImage requests, in bands of rows that each fit the server's
// request limit. The pixels travel in the requests, so nothing is shared with the server and
// nothing needs to wait for it.
class PutImagePresenter final : public Presenter {
public:
    PutImagePresenter(xcb_connection_t* connection, xcb_gcontext_t gc, ImageFormat format);

    void Put(xcb_window_t window, const gdi::Surface& pixels, const gdi::RECT& area) override;
    void Seen(std::uint32_t) override {}

private:
    xcb_connection_t* connection_;
    xcb_gcontext_t gc_;
    ImageFormat format_;
    std::size_t maximumRequestBytes_;
    std::vector<std::uint8_t> band_;
};

} // namespace wsi::x11
