#pragma once

#include "gdi/Surface.h"
#include "wsi/WindowSystem.h"

#include <xcb/xcb.h>

namespace wsi {

class X11WindowSystem;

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
    // Takes a client size the server reported, bounded by the screen (BoundedSurfaceSize). New
    // pixels are black. Returns false when the window had that size already, as after the
    // program's own SetClientSize.
    bool AdoptClientSize(int width, int height);

private:
    X11WindowSystem& system_;
    xcb_window_t id_;
    bool resizable_;
    gdi::Surface pixels_;
};

} // namespace wsi
