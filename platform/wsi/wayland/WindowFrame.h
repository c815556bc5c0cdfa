#pragma once

#include "gdi/Surface.h"
#include "gdi/Types.h"
#include "wsi/Event.h"
#include "wsi/wayland/FrameLayout.h"
#include "wsi/wayland/ShmBuffer.h"
#include "wsi/wayland/TitleClicks.h"
#include "wsi/wayland/WaylandProxy.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wsi {

class WaylandConnection;

// The title bar and border a window draws itself where the compositor leaves decorations to
// clients: a subsurface under the window's own surface, reaching past it by the frame's
// extents (FrameLayout). It shows the caption and a close box, in paler colours while the
// window is not the active one, and has no border while the window is maximised or tiled.
// Sizes are in the compositor's logical units; the pixels are `scale` times as many.
class WindowFrame {
public:
    using Press = FrameLayout::Press;

    WindowFrame(const WaylandConnection& connection, wl_surface& parent, int scale, bool resizable);
    ~WindowFrame();
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    wl_surface* Surface() const { return surface_.get(); }
    // Draws the frame around a client area of the given logical size, as for an active window
    // or not, with its border or without.
    void Show(int clientWidth, int clientHeight, const std::string& caption, bool active,
              bool bordered);
    // What the press or release of a button at a point of the frame's surface, at `time` on the
    // compositor's input clock, asks for: the left button acts as FrameLayout says, except that
    // a double-click on the title of a resizable window toggles its maximised state and the
    // close box closes on a release after a press on it; the right button on the title bar asks
    // for the compositor's window menu.
    Press Button(double x, double y, MouseButton button, bool pressed, std::uint32_t time);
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
    bool active_ = false;
    TitleClicks titleClicks_;
    bool closePressed_ = false;
    bool pending_ = false; // drawn, waiting for a free buffer
};

} // namespace wsi
