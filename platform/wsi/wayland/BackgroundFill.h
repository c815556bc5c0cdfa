#pragma once

#include "gdi/Types.h"
#include "wsi/wayland/ShmBuffer.h"
#include "wsi/wayland/WaylandProxy.h"

#include <memory>

namespace wsi {

class WaylandConnection;

// A plain colour the compositor shows over a whole surface by itself: one pixel of a tiny buffer
// of its own, scaled to the surface's size by a viewport, so the surface needs no buffer of its
// size however large it grows. Needs the compositor's viewporter. The surface's buffer scale
// becomes 1, which any buffer size allows.
class BackgroundFill {
public:
    BackgroundFill(const WaylandConnection& connection, wl_surface& surface, gdi::COLORREF colour);
    ~BackgroundFill();
    BackgroundFill(const BackgroundFill&) = delete;
    BackgroundFill& operator=(const BackgroundFill&) = delete;

    gdi::COLORREF Colour() const { return colour_; }
    // Takes effect with the next Attach.
    void SetColour(gdi::COLORREF colour);
    // Attaches the colour over `width` x `height` logical units, for the surface's next commit.
    void Attach(int width, int height);

private:
    const WaylandConnection& connection_;
    wl_surface& surface_;
    Proxy<wp_viewport> viewport_;
    gdi::COLORREF colour_;
    std::unique_ptr<ShmBuffer> pixel_;
};

} // namespace wsi
