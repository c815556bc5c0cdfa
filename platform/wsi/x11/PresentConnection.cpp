/*
 * Draws on windows over a connection of its own, through two shared memory segments. Open proves
 * that the server accepts such a segment before an object exists. Put converts pixels into a free
 * segment and notes the sequence number of its request, which keeps the segment busy until
 * TakeReports sees that number reached; with no segment to be had it falls back to PutImage.
 * Requests may sit in xcb's buffer until Flush.
 */
#include "wsi/x11/PresentConnection.h"

#include "wsi/StartupDeadline.h"
#include "wsi/x11/Sequence.h"
#include "wsi/x11/XcbReply.h"

#include <algorithm>
#include <utility>

namespace wsi::x11 {

namespace {

// Passing file descriptors came with MIT-SHM 1.2; a failed query counts as too old.
bool TakesShmDescriptors(xcb_connection_t* connection, xcb_shm_query_version_cookie_t cookie) {
    const XcbReply<xcb_shm_query_version_reply_t> reply(
        xcb_shm_query_version_reply(connection, cookie, nullptr));
    return reply &&
           (reply->major_version > 1 || (reply->major_version == 1 && reply->minor_version >= 2));
}

} // namespace

std::unique_ptr<PresentConnection> PresentConnection::Open(const std::string& display,
                                                           xcb_window_t root, ImageFormat format,
                                                           const std::string& silence) {
    // The loop is running: a termination signal meanwhile closes the windows as it always does.
    const StartupDeadline deadline(silence, StartupDeadline::Signals::LeftToTheLoop);
    std::unique_ptr<xcb_connection_t, Disconnector> connection(
        xcb_connect(display.empty() ? nullptr : display.c_str(), nullptr));
    // xcb_connect hands back an object even on failure, so the error has to be asked for, and the
    // deleter still frees it.
    if (xcb_connection_has_error(connection.get()))
        return nullptr;
    // Asks for the limit ahead of time, so that needing it later is less likely to cost a wait.
    xcb_prefetch_maximum_request_length(connection.get());
    const auto* shm = xcb_get_extension_data(connection.get(), &xcb_shm_id);
    if (shm == nullptr || !shm->present)
        return nullptr;
    // Sent before the segment is made and read after, so the reply can travel in the meantime.
    const xcb_shm_query_version_cookie_t version = xcb_shm_query_version(connection.get());
    std::optional<SharedSegment> first = SharedSegment::Make(connection.get(), 1, true);
    if (!first || !TakesShmDescriptors(connection.get(), version))
        return nullptr;
    // The check waits for the server and yields null on success. It also takes the error here, so
    // that it does not turn up later among the reports.
    if (const XcbReply<xcb_generic_error_t> refused{
            xcb_request_check(connection.get(), first->Attach())}) {
        first->Refused();
        return nullptr;
    }
    // A graphics context serves drawables of the same root and depth as the one it was made for,
    // so the windows drawn on must share the root's depth.
    const xcb_gcontext_t gc = xcb_generate_id(connection.get());
    const std::uint32_t noExposures = 0;
    xcb_create_gc(connection.get(), gc, root, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    return std::unique_ptr<PresentConnection>(
        new PresentConnection(connection.release(), gc, format, std::move(*first)));
}

// The segment already attached becomes the first slot; the second is filled when FreeSlot first
// needs it. Members are destroyed in reverse order, so connection_, declared first, outlives the
// slots and the fallback that were given its pointer.
PresentConnection::PresentConnection(xcb_connection_t* connection, xcb_gcontext_t gc,
                                     ImageFormat format, SharedSegment first)
    : connection_(connection), gc_(gc), format_(format), fallback_(connection, gc, format) {
    slots_[0].emplace(Slot{std::move(first), std::nullopt});
}

// The area gives both the part of the surface read and the place in the window, so it must lie
// within the surface.
void PresentConnection::Put(xcb_window_t window, const gdi::Surface& pixels,
                            const gdi::RECT& area) {
    const std::size_t stride = format_.Stride(area.Width());
    const std::size_t bytes = stride * std::size_t(area.Height());
    // The socket is read only when both segments wait for their completions.
    Slot* slot = FreeSlot(bytes);
    if (slot == nullptr) {
        TakeReports();
        slot = FreeSlot(bytes);
    }
    if (slot == nullptr) {
        // Uses the same connection, so this put keeps its order after earlier ones. It is also
        // reached when a new segment could not be made.
        fallback_.Put(window, pixels, area);
        return;
    }
    for (int y = area.top; y < area.bottom; ++y)
        format_.Pixels.ConvertRow(pixels.Row(y) + area.left, area.Width(),
                                  slot->Segment.Memory() + std::size_t(y - area.top) * stride);
    // The request takes the row length in pixels, padding included: a stride of 8 bytes at 2 bytes
    // a pixel gives 4, even if only 3 are drawn.
    const auto rowPixels = std::uint16_t(stride / std::size_t(format_.Pixels.BytesPerPixel()));
    const xcb_void_cookie_t put = xcb_shm_put_image(
        connection_.get(), window, gc_, rowPixels, std::uint16_t(area.Height()), 0, 0,
        std::uint16_t(area.Width()), std::uint16_t(area.Height()), std::int16_t(area.left),
        std::int16_t(area.top), format_.Depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 1, slot->Segment.Id(), 0);
    // From here the segment must not be written until the server has finished reading it.
    slot->PendingPut = put.sequence;
}

void PresentConnection::SetBackground(xcb_window_t window, std::uint32_t pixel) {
    xcb_change_window_attributes(connection_.get(), window, XCB_CW_BACK_PIXEL, &pixel);
}

void PresentConnection::Clear(xcb_window_t window, const gdi::RECT& area) {
    xcb_clear_area(connection_.get(), 0, window, std::int16_t(area.left), std::int16_t(area.top),
                   std::uint16_t(area.Width()), std::uint16_t(area.Height()));
}

bool PresentConnection::Flush() {
    return xcb_flush(connection_.get()) > 0 && !xcb_connection_has_error(connection_.get());
}

int PresentConnection::PutsInFlight() const {
    return int(std::count_if(slots_.begin(), slots_.end(),
                             [](const auto& slot) { return slot && slot->PendingPut; }));
}

void PresentConnection::TakeReports() {
    // One read takes what the socket holds; completions and errors alike carry the sequence
    // number of the request they answer.
    for (XcbReply<xcb_generic_event_t> report{xcb_poll_for_event(connection_.get())}; report;
         report.reset(xcb_poll_for_queued_event(connection_.get()))) {
        // Requests are carried out in order, so a report also settles earlier puts: with 10 and 14
        // pending, a report for 12 frees the first and one for 14 frees both.
        for (std::optional<Slot>& slot : slots_)
            if (slot && slot->PendingPut && Reached(report->full_sequence, *slot->PendingPut))
                slot->PendingPut.reset();
    }
}

PresentConnection::Slot* PresentConnection::FreeSlot(std::size_t bytes) {
    std::optional<Slot>* spare = nullptr;
    for (std::optional<Slot>& slot : slots_) {
        if (slot && slot->PendingPut)
            continue;
        // A segment that is too big for the request by Oversized's measure is passed over like one
        // too small, and may be replaced.
        if (slot && slot->Segment.Size() >= bytes && !slot->Segment.Oversized(bytes))
            return &*slot;
        spare = &slot;
    }
    if (spare == nullptr)
        return nullptr;
    // The old segment goes before the new one is made, so the two are not held together. If making
    // fails the slot stays empty, and a later call can try again.
    spare->reset();
    if (std::optional<SharedSegment> segment = SharedSegment::Make(connection_.get(), bytes))
        return &spare->emplace(Slot{std::move(*segment), std::nullopt});
    return nullptr;
}

} // namespace wsi::x11
