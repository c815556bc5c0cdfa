#pragma once

#include "gdi/Surface.h"
#include "wsi/WindowSystem.h"
#include "wsi/wayland/ShmBuffer.h"
#include "wsi/wayland/WaylandProxy.h"

#include <memory>
#include <vector>
#include <wayland-client.h>
#include <xdg-decoration-unstable-v1-client-protocol.h>
#include <xdg-shell-client-protocol.h>

namespace wsi {

class WaylandWindowSystem;

// A toplevel surface of the xdg shell. The program draws into a surface of its own; a present
// copies the changed part into a shared-memory buffer the compositor is not reading and commits
// it, at most once per frame the compositor shows: presents that come while a frame is pending
// are gathered into the next one.
//
// Sizes: the client size is in pixels, as the program lays its forms out for the screen's
// resolution; on an output of scale 2 the buffer has those pixels at buffer scale 2, and the
// window's size on the desktop (its logical size) is half of them.
class WaylandWindow final : public Window {
public:
    // Registers with `system`, which must outlive the window.
    WaylandWindow(WaylandWindowSystem& system, const WindowParams& params);
    ~WaylandWindow() override;
    WaylandWindow(const WaylandWindow&) = delete;
    WaylandWindow& operator=(const WaylandWindow&) = delete;

    void Show() override;
    void SetCaption(const std::string& caption) override;
    // Wayland windows take their icon from the desktop entry their app id names.
    void SetIcon(const IconImage&) override {}
    void SetClientSize(int width, int height) override;
    gdi::SIZE ClientSize() const override { return {pixels_.Width(), pixels_.Height()}; }
    gdi::Surface& Pixels() override { return pixels_; }
    void Present(const gdi::RECT& rect) override;

    wl_surface* Surface() const { return surface_.get(); }
    xdg_toplevel* Toplevel() const { return toplevel_.get(); }
    // A point on the surface, in the compositor's logical units, as client pixels.
    gdi::POINT ClientPoint(wl_fixed_t x, wl_fixed_t y) const;

private:
    void Configure(std::uint32_t serial);
    void ConfigureToplevel(int width, int height);
    void CloseRequested();
    void FrameShown();
    void Commit();
    ShmBuffer* FreeBuffer();
    void Adopt(int width, int height);
    void ApplySizeLimits();
    gdi::SIZE BufferSize() const;

    WaylandWindowSystem& system_;
    const bool resizable_;
    const int scale_;
    gdi::Surface pixels_;
    Proxy<wl_surface> surface_;
    Proxy<xdg_surface> xdgSurface_;
    Proxy<xdg_toplevel> toplevel_;
    Proxy<zxdg_toplevel_decoration_v1> decoration_;
    Proxy<wl_callback> frame_;
    std::vector<std::unique_ptr<ShmBuffer>> buffers_;
    gdi::RECT damage_;     // presented, not yet committed
    gdi::SIZE configured_; // the logical size the compositor last asked for, or empty
    bool mapped_ = false;  // the first configure was answered
};

} // namespace wsi
