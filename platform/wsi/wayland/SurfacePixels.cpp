/*
 * Shows a window rectangle through a small set of buffers that take turns. Attach picks a free
 * one, copies what it lags plus the new damage, and adds that damage to the Stale of the others,
 * so each catches up when its turn comes. Stale is kept in window coordinates throughout.
 */
#include "wsi/wayland/SurfacePixels.h"

#include <utility>

namespace wsi {

namespace {

constexpr std::size_t MaxBuffers = 3;

} // namespace

SurfacePixels::SurfacePixels(wl_shm& shm, std::function<void()> released)
    : shm_(shm), released_(std::move(released)) {}

void SurfacePixels::SetArea(const gdi::RECT& area) {
    const bool moved = area != area_;
    if (area.Width() != area_.Width() || area.Height() != area_.Height())
        buffers_.clear();
    area_ = area;
    // A buffer of the same size now shows other pixels of the window.
    if (moved)
        Invalidate();
}

void SurfacePixels::Invalidate() {
    for (const auto& buffer : buffers_)
        buffer->Stale = area_;
}

bool SurfacePixels::Attach(wl_surface& surface, const gdi::Surface& pixels,
                           const gdi::RECT& damage) {
    if (area_.IsEmpty()) {
        wl_surface_attach(&surface, nullptr, 0, 0);
        return true;
    }
    // When no buffer is free the damage is not recorded anywhere, so the caller has to pass it
    // again once one is released.
    ShmBuffer* buffer = FreeBuffer();
    if (!buffer)
        return false;
    const gdi::RECT changed = gdi::IntersectRect(damage, area_);
    // A buffer new to the surface, or of a new size, counts as changed wherever it was written.
    const gdi::RECT copied = gdi::UnionRect(buffer->Stale, changed);
    buffer->CopyFrom(pixels, copied, {area_.left, area_.top});
    buffer->Stale = {};
    for (const auto& other : buffers_) {
        if (other.get() != buffer)
            other->Stale = gdi::UnionRect(other->Stale, changed);
    }
    wl_surface_attach(&surface, buffer->Handle(), 0, 0);
    // The surface counts from the buffer's corner: with the area at (10, 20), a copied rectangle
    // from (15, 30) is reported from (5, 10).
    const gdi::RECT shown = gdi::OffsetRect(copied, -area_.left, -area_.top);
    wl_surface_damage_buffer(&surface, shown.left, shown.top, shown.Width(), shown.Height());
    buffer->MarkBusy();
    return true;
}

ShmBuffer* SurfacePixels::FreeBuffer() {
    for (const auto& buffer : buffers_) {
        if (!buffer->Busy())
            return buffer.get();
    }
    if (buffers_.size() >= MaxBuffers)
        return nullptr;
    ShmBuffer& made =
        *buffers_.emplace_back(MakeShownBuffer(shm_, area_.Width(), area_.Height(), released_));
    // The constructor set Stale from (0, 0); here it has to lie where the area does in the window.
    made.Stale = area_;
    return &made;
}

} // namespace wsi
