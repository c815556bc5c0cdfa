#pragma once

#include "gdi/Surface.h"
#include "gdi/Types.h"
#include "wsi/wayland/ShmBuffer.h"
#include "wsi/wayland/WaylandProxy.h"

#include <functional>
#include <memory>
#include <vector>

namespace wsi {

// The buffers that show one rectangle of a window's pixels on one surface: two alternate and a
// third is made only while the compositor holds both, each the rectangle's size, so memory
// follows that size up and back down.
class SurfacePixels {
public:
    // `released` runs when the compositor gives a buffer back.
    SurfacePixels(wl_shm& shm, std::function<void()> released);

    const gdi::RECT& Area() const { return area_; }
    // The rectangle of the window's pixels to show from now on; buffers of another size are
    // given back.
    void SetArea(const gdi::RECT& area);
    // The window's pixels were replaced: every buffer lags the whole area.
    void Invalidate();
    // Gives every buffer back.
    void Drop() { buffers_.clear(); }

    // Brings a free buffer up to date with `pixels` over `damage` and what else it lags, and
    // attaches it to `surface` with that damage, for the surface's next commit; an empty area
    // attaches no buffer, which hides the surface. False, with nothing attached, while the
    // compositor holds every buffer.
    bool Attach(wl_surface& surface, const gdi::Surface& pixels, const gdi::RECT& damage);

private:
    ShmBuffer* FreeBuffer();

    wl_shm& shm_;
    std::function<void()> released_;
    gdi::RECT area_;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
};

} // namespace wsi
