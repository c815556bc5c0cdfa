#pragma once

#include "gdi/Surface.h"
#include "wsi/WindowSystem.h"

#include <cstdint>
#include <xcb/xcb.h>

namespace wsi {

class X11WindowSystem;

// Which connection a window's drawing (puts, clears, its background pixel) goes on, kept by the
// window system: the main one until the last of it there is proven carried out, then the
// present connection.
struct DrawingRoute {
    bool OnPresentConnection = false;
    std::uint32_t LastOnMain = 0; // sequence number of the last drawing request on the main one
};

// A top-level X window. The program draws into a surface of its own; Present copies the changed
// part to the server, so the window shows only what was presented.
class X11Window final : public Window {
public:
    // Registers with `system`, which must outlive the window.
    X11Window(X11WindowSystem& system, const WindowParams& params);
    ~X11Window() override;
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    void Show() override;
    void SetCaption(const std::string& caption) override;
    void SetIcon(const base::IconImage& icon) override;
    void SetClientSize(int width, int height) override;
    gdi::SIZE ClientSize() const override { return {pixels_.Width(), pixels_.Height()}; }
    // Asks the server, so it costs a round trip.
    std::optional<gdi::POINT> ScreenOrigin() const override;
    gdi::Surface& Pixels() override { return pixels_; }
    void Present(const gdi::RECT& rect) override;
    // The server fills with the window's background pixel.
    bool SetBackground(gdi::COLORREF colour) override;
    void ClearToBackground(const gdi::RECT& area) override;

    xcb_window_t Id() const { return id_; }
    DrawingRoute& Drawing() { return drawing_; }
    const DrawingRoute& Drawing() const { return drawing_; }
    // Takes a client size the server reported, bounded by the screen (BoundedSurfaceSize). New
    // pixels are black. Returns false when the window had that size already, as after the
    // program's own SetClientSize.
    bool AdoptClientSize(int width, int height);

private:
    X11WindowSystem& system_;
    DrawingRoute drawing_; // before the id, which its creation sets it for
    xcb_window_t id_;
    bool resizable_;
    gdi::Surface pixels_;
};

} // namespace wsi
