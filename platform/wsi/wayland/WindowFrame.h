#pragma once

#include "gdi/Surface.h"
#include "gdi/Types.h"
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
// extents. It shows the caption and a close box; a press on the title bar moves the window,
// one on the border of a resizable window resizes it. Sizes are in the compositor's logical
// units; the pixels are `scale` times as many.
class WindowFrame {
public:
    // What a press on the frame asks for.
    enum class Action : std::uint8_t { None, Move, Resize, Close };
    struct Press {
        Action What = Action::None;
        std::uint32_t Edges = 0; // xdg_toplevel resize edges, for Resize
    };

    static constexpr int Title = 24;
    static constexpr int Border = 4;

    WindowFrame(const WaylandConnection& connection, wl_surface& parent, int scale, bool resizable);
    ~WindowFrame();
    WindowFrame(const WindowFrame&) = delete;
    WindowFrame& operator=(const WindowFrame&) = delete;

    wl_surface* Surface() const { return surface_.get(); }
    // Draws the frame around a client area of the given logical size.
    void Show(int clientWidth, int clientHeight, const std::string& caption);
    // The press of the left button at a point of the frame's surface (press or release).
    Press Button(double x, double y, bool pressed);

private:
    Press HitTest(double x, double y) const;
    gdi::RECT CloseBox() const;
    void Draw();
    void Commit();

    const WaylandConnection& connection_;
    const int scale_;
    const bool resizable_;
    Proxy<wl_surface> surface_;
    Proxy<wl_subsurface> subsurface_;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
    gdi::Surface pixels_;
    gdi::SIZE size_; // logical, the whole frame
    std::u16string caption_;
    bool closePressed_ = false;
    bool pending_ = false; // drawn, waiting for a free buffer
};

} // namespace wsi
