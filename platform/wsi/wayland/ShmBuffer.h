#pragma once

#include "gdi/Surface.h"
#include "gdi/Types.h"
#include "wsi/wayland/WaylandProxy.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace wsi {

// One frame's pixels in shared memory that the compositor reads directly (XRGB8888, the
// layout of gdi::Surface). From the commit that shows it until the compositor releases it, the
// compositor may read it at any moment, so it is written only while it is not Busy.
class ShmBuffer {
public:
    // `released` runs when the compositor gives the buffer back. Throws std::runtime_error when
    // the memory cannot be had.
    ShmBuffer(wl_shm& shm, int width, int height, std::function<void()> released);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    wl_buffer* Handle() const { return buffer_.get(); }
    bool Busy() const { return busy_; }
    // Called as the buffer is committed.
    void MarkBusy() { busy_ = true; }

    // Copies the area of `pixels` (clipped to both) into the buffer, whose top-left pixel shows
    // the point `origin` of `pixels`.
    void CopyFrom(const gdi::Surface& pixels, const gdi::RECT& area, gdi::POINT origin = {});

    // The part of the buffer that lags the window's pixels: all of it at first, then what was
    // presented through other buffers since this one was last written.
    gdi::RECT Stale;

private:
    void Released();

    int width_ = 0;
    int height_ = 0;
    std::size_t size_ = 0;
    std::uint32_t* pixels_ = nullptr;
    Proxy<wl_buffer> buffer_;
    std::function<void()> released_;
    bool busy_ = false;
};

// A buffer of `width` x `height` pixels for a surface to show; when none can be had, the end of
// the process with the reason on stderr and status 1: a compositor shows only what its buffers
// hold, and this runs inside the connection's dispatch too, which no exception may cross.
std::unique_ptr<ShmBuffer> MakeShownBuffer(wl_shm& shm, int width, int height,
                                           std::function<void()> released);

} // namespace wsi
