#pragma once

#include "wsi/x11/Presenter.h"
#include "wsi/x11/PutImagePresenter.h"
#include "wsi/x11/SharedSegment.h"

#include <optional>
#include <xcb/shm.h>

namespace wsi::x11 {

// Presents through MIT-SHM: the changed rectangle is converted into a shared-memory segment at
// Present and shown with ShmPutImage, which the server reads from the segment while it carries
// out the request, some time after Put returns.
//
// The segment is therefore never written while a put from it may still be pending. After a put
// the segment is busy until a report from the server carries that request's sequence number or
// a later one (the server carries out requests in order, and every event says how far it got).
// A busy segment is never waited for: a present that finds it busy sends its pixels inside
// PutImage requests instead, which the server copies as it reads them. So a present never waits
// for the server and never makes it send anything (no completion events, which would wake the
// program a second time per frame). It serves the main connection: the first frame, and the
// windows whose drawing has not moved to the present connection (PresentConnection), or cannot.
// The segment is replaced only while it is idle: by a larger one, or by a smaller one when it is
// much larger than presents need.
//
// The segment is passed to the server as a memfd descriptor (MIT-SHM 1.2), so that no System V
// segment can outlive the program. If the server refuses it, presents go through PutImage. The
// first attach is checked without waiting for the answer, which would cost the first frame a
// round trip: until the answer is in (any later report from the server brings it), presents go
// through PutImage, as they do for a busy segment.
class ShmPresenter final : public Presenter {
public:
    ShmPresenter(xcb_connection_t* connection, xcb_gcontext_t gc, ImageFormat format);
    ~ShmPresenter() override;
    ShmPresenter(const ShmPresenter&) = delete;
    ShmPresenter& operator=(const ShmPresenter&) = delete;

    std::uint32_t Put(xcb_window_t window, const gdi::Surface& pixels,
                      const gdi::RECT& area) override;
    void Seen(std::uint32_t sequence) override;

    // Whether presents may go through the segment: false once the server refused it, and from
    // then on every present goes through PutImage. While it holds, a present still goes through
    // PutImage whenever the segment is busy.
    bool SharedMemoryAvailable() const { return !refused_; }

private:
    // The segment, idle and at least `bytes` large; null when it is busy or cannot be made.
    SharedSegment* Acquire(std::size_t bytes);
    // Whether the server has answered the first attach; a refusal ends the shared memory.
    bool FirstAttachAnswered();
    void Release();

    xcb_connection_t* connection_;
    xcb_gcontext_t gc_;
    ImageFormat format_;
    std::optional<SharedSegment> segment_;
    std::optional<std::uint32_t> pendingPut_; // sequence number of its put still to be done
    bool attachChecked_ = false;
    std::optional<xcb_void_cookie_t> firstAttach_; // checked, its answer not yet taken
    bool refused_ = false;
    PutImagePresenter fallback_;
};

} // namespace wsi::x11
