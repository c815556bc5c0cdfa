#pragma once

#include "gdi/Surface.h"
#include "gdi/Types.h"
#include "wsi/wayland/FrameLayout.h"
#include "wsi/wayland/ShmBuffer.h"
#include "wsi/wayland/WaylandProxy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wsi {

class WaylandConnection;

// The title bar and border a window draws itself where the compositor leaves decorations to
// clients: a subsurface under the window's own surface, reaching past it by the frame's
// extents (FrameLayout). It shows the caption and a close box. Sizes are in the compositor's
// logical units; the pixels are `scale` times as many.
class WindowFrame {
public:
    using Press = FrameLayout::Press;

    WindowFrame(const WaylandConnection& connection, wl_surface& parent, int scale, bool resizable);
    ~WindowFrame();
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    wl_surface* Surface() const { return surface_.get(); }
    // Draws the frame around a client area of the given logical size.
    void Show(int clientWidth, int clientHeight, const std::string& caption);
    // What the press or release of the left button at a point of the frame's surface asks for;
    // the close box closes on a release after a press on it.
    Press Button(double x, double y, bool pressed);
    // The edges a press at a point of the frame's surface resizes from; none elsewhere.
    std::uint32_t ResizeEdges(double x, double y) const;

private:
    void Draw();
    void Commit();

    const WaylandConnection& connection_;
    const int scale_;
    const bool resizable_;
    FrameLayout layout_;
    Proxy<wl_surface> surface_;
    Proxy<wl_subsurface> subsurface_;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
    gdi::Surface pixels_;
    std::u16string caption_;
    bool closePressed_ = false;
    bool pending_ = false; // drawn, waiting for a free buffer
};

} // namespace wsi
