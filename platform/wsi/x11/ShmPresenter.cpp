/*
 * Converts a rectangle into shared memory and queues one request that has the server read it, or
 * hands the present to the PutImage presenter when Acquire yields no segment. Put records the
 * request in pendingPut_, and Acquire withholds the segment until Seen clears it. The first attach
 * holds the segment back in the same way until its answer is taken.
 */
#include "wsi/x11/ShmPresenter.h"

#include "wsi/x11/Sequence.h"

#include <cstdlib>
#include <utility>
#include <xcb/xcbext.h>

namespace wsi::x11 {

ShmPresenter::ShmPresenter(xcb_connection_t* connection, xcb_gcontext_t gc, ImageFormat format)
    : connection_(connection), gc_(gc), format_(format), fallback_(connection, gc, format) {}

ShmPresenter::~ShmPresenter() {
    Release();
}

std::uint32_t ShmPresenter::Put(xcb_window_t window, const gdi::Surface& pixels,
                                const gdi::RECT& area) {
    const std::size_t stride = format_.Stride(area.Width());
    SharedSegment* segment = refused_ ? nullptr : Acquire(stride * std::size_t(area.Height()));
    if (segment == nullptr)
        return fallback_.Put(window, pixels, area);
    for (int y = area.top; y < area.bottom; ++y)
        format_.Pixels.ConvertRow(pixels.Row(y) + area.left, area.Width(),
                                  segment->Memory() + std::size_t(y - area.top) * stride);
    // The server works out the row length from this width, so it includes the padding: 5 pixels of
    // 2 bytes, padded to 4, take 12 bytes, which makes 6.
    const auto rowPixels = std::uint16_t(stride / std::size_t(format_.Pixels.BytesPerPixel()));
    const xcb_void_cookie_t put = xcb_shm_put_image(
        connection_, window, gc_, rowPixels, std::uint16_t(area.Height()), 0, 0,
        std::uint16_t(area.Width()), std::uint16_t(area.Height()), std::int16_t(area.left),
        std::int16_t(area.top), format_.Depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment->Id(), 0);
    pendingPut_ = put.sequence;
    return put.sequence;
}

void ShmPresenter::Seen(std::uint32_t sequence) {
    if (pendingPut_ && Reached(sequence, *pendingPut_))
        pendingPut_.reset();
}

SharedSegment* ShmPresenter::Acquire(std::size_t bytes) {
    // Taking the answer may itself set refused_ and drop the segment, hence the second test.
    if (firstAttach_ && (!FirstAttachAnswered() || refused_))
        return nullptr;
    if (pendingPut_)
        return nullptr;
    if (segment_ && segment_->Size() >= bytes && !segment_->Oversized(bytes))
        return &*segment_;
    Release();
    segment_ = SharedSegment::Make(connection_, bytes, !attachChecked_);
    if (segment_ && !attachChecked_)
        firstAttach_ = segment_->Attach();
    // A failed Make leaves this false, so the next segment made is the one checked. Later ones are
    // usable at once, since their attach precedes the put in request order.
    attachChecked_ = attachChecked_ || segment_;
    return segment_ && !firstAttach_ ? &*segment_ : nullptr;
}

bool ShmPresenter::FirstAttachAnswered() {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    // Zero means no answer yet. An attach has no reply, so success leaves both pointers null.
    if (xcb_poll_for_reply(connection_, firstAttach_->sequence, &reply, &error) == 0)
        return false;
    firstAttach_.reset();
    std::free(reply);
    if (error != nullptr) {
        std::free(error);
        refused_ = true;
        // Comes before the reset, whose destructor would otherwise detach an id the server never
        // accepted.
        segment_->Refused();
        segment_.reset();
    }
    return true;
}

void ShmPresenter::Release() {
    if (!segment_)
        return;
    // Nobody will collect the answer now, so XCB is told to drop it.
    if (firstAttach_)
        xcb_discard_reply(connection_, std::exchange(firstAttach_, std::nullopt)->sequence);
    segment_.reset();
}

} // namespace wsi::x11
