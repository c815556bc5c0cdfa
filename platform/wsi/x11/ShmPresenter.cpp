#include "wsi/x11/ShmPresenter.h"

#include <algorithm>
#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>
#include <xcb/xcbext.h>

namespace wsi::x11 {

namespace {

// Segments grow in steps, so that rectangles of slightly different sizes share them.
constexpr std::size_t SegmentGranule = 64 * 1024;
// A segment made for one large present is given back once presents are a quarter of it, so
// that memory follows the window's size back down; below this it is kept whatever comes.
constexpr std::size_t AlwaysKeptBytes = 1024 * 1024;

bool Oversized(std::size_t size, std::size_t bytes) {
    return size > AlwaysKeptBytes && size / 4 > bytes;
}

bool Reached(std::uint32_t seen, std::uint32_t sequence) {
    // Sequence numbers wrap around; a difference under half the range is ahead.
    return std::int32_t(seen - sequence) >= 0;
}

} // namespace

ShmPresenter::ShmPresenter(xcb_connection_t* connection, xcb_gcontext_t gc, ImageFormat format)
    : connection_(connection), gc_(gc), format_(format), fallback_(connection, gc, format) {}

ShmPresenter::~ShmPresenter() {
    Release();
}

void ShmPresenter::Put(xcb_window_t window, const gdi::Surface& pixels, const gdi::RECT& area) {
    const std::size_t stride = format_.Stride(area.Width());
    Segment* segment = refused_ ? nullptr : Acquire(stride * std::size_t(area.Height()));
    if (segment == nullptr)
        return fallback_.Put(window, pixels, area);
    for (int y = area.top; y < area.bottom; ++y)
        format_.Pixels.ConvertRow(pixels.Row(y) + area.left, area.Width(),
                                  segment->Memory + std::size_t(y - area.top) * stride);
    const auto rowPixels = std::uint16_t(stride / std::size_t(format_.Pixels.BytesPerPixel()));
    const xcb_void_cookie_t put = xcb_shm_put_image(
        connection_, window, gc_, rowPixels, std::uint16_t(area.Height()), 0, 0,
        std::uint16_t(area.Width()), std::uint16_t(area.Height()), std::int16_t(area.left),
        std::int16_t(area.top), format_.Depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0, segment->Id, 0);
    segment->PendingPut = put.sequence;
}

void ShmPresenter::Seen(std::uint32_t sequence) {
    if (segment_ && segment_->PendingPut && Reached(sequence, *segment_->PendingPut))
        segment_->PendingPut.reset();
}

ShmPresenter::Segment* ShmPresenter::Acquire(std::size_t bytes) {
    if (firstAttach_ && (!FirstAttachAnswered() || refused_))
        return nullptr;
    if (segment_ && segment_->PendingPut)
        return nullptr;
    if (segment_ && segment_->Size >= bytes && !Oversized(segment_->Size, bytes))
        return &*segment_;
    Release();
    segment_ = Create(bytes);
    return segment_ && !firstAttach_ ? &*segment_ : nullptr;
}

std::optional<ShmPresenter::Segment> ShmPresenter::Create(std::size_t bytes) {
    const std::size_t size =
        (std::max<std::size_t>(bytes, 1) + SegmentGranule - 1) / SegmentGranule * SegmentGranule;
    const int descriptor = memfd_create("glyphstrip-present", MFD_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    void* memory = ftruncate(descriptor, off_t(size)) == 0
                       ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0)
                       : MAP_FAILED;
    if (memory == MAP_FAILED) {
        close(descriptor);
        return std::nullopt;
    }
    Segment segment{xcb_generate_id(connection_), static_cast<std::uint8_t*>(memory), size, {}};
    // XCB closes the descriptor once it has sent it.
    if (attachChecked_) {
        xcb_shm_attach_fd(connection_, segment.Id, descriptor, 1);
        return segment;
    }
    attachChecked_ = true;
    firstAttach_ = xcb_shm_attach_fd_checked(connection_, segment.Id, descriptor, 1);
    return segment;
}

bool ShmPresenter::FirstAttachAnswered() {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(connection_, firstAttach_->sequence, &reply, &error) == 0)
        return false;
    firstAttach_.reset();
    std::free(reply);
    if (error != nullptr) {
        std::free(error);
        refused_ = true;
        munmap(segment_->Memory, segment_->Size);
        segment_.reset();
    }
    return true;
}

void ShmPresenter::Release() {
    if (!segment_)
        return;
    if (firstAttach_)
        xcb_discard_reply(connection_, std::exchange(firstAttach_, std::nullopt)->sequence);
    xcb_shm_detach(connection_, segment_->Id);
    munmap(segment_->Memory, segment_->Size);
    segment_.reset();
}

} // namespace wsi::x11
