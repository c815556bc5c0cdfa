#pragma once

#include "gdi/Surface.h"
#include "wsi/WindowSystem.h"
#include "wsi/wayland/BackgroundFill.h"
#include "wsi/wayland/SurfacePixels.h"
#include "wsi/wayland/ToplevelStates.h"
#include "wsi/wayland/WaylandProxy.h"
#include "wsi/wayland/WindowFrame.h"

#include <memory>

namespace wsi {

class WaylandWindowSystem;

// A toplevel surface of the xdg shell. The program draws into a surface of its own; a present
// copies the changed part into a shared-memory buffer the compositor is not reading and commits
// it, at most once per frame the compositor shows: presents that come while a frame is pending
// are gathered into the next one.
//
// Where the compositor can scale a buffer (wp_viewporter), SetBackground lets it show the
// window's plain colour itself, one pixel scaled over the window's surface (BackgroundFill), and
// what the program presented lies on a subsurface above it, in buffers
// only as large as the rectangle around what was presented since the last ClearToBackground
// there, placed where that rectangle lies (the painted area). Where that rectangle takes in a
// part never presented, that part of the program's surface is set to the colour, which the
// window would show there. Input goes through that subsurface to the window's surface.
//
// Where the compositor draws no decorations, the window draws a frame of its own around the
// client area (WindowFrame); the client area stays the program's size either way.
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
    void SetIcon(const base::IconImage&) override {}
    void SetClientSize(int width, int height) override;
    gdi::SIZE ClientSize() const override { return {pixels_.Width(), pixels_.Height()}; }
    gdi::Surface& Pixels() override { return pixels_; }
    void Present(const gdi::RECT& rect) override;
    bool SetBackground(gdi::COLORREF colour) override;
    void ClearToBackground(const gdi::RECT& area) override;

    wl_surface* Surface() const { return surface_.get(); }
    xdg_toplevel* Toplevel() const { return toplevel_.get(); }
    // Whether `surface` is this window's client area or its frame.
    bool Owns(const wl_surface* surface) const;
    bool IsFrame(const wl_surface* surface) const;
    // A point on the surface, in the compositor's logical units, as client pixels.
    gdi::POINT ClientPoint(wl_fixed_t x, wl_fixed_t y) const;
    // A press or release of the left button on the frame at (x, y) of the frame's surface, with
    // the seat and serial that a move or resize it starts must name.
    // The edges a press at (x, y) of the frame's surface would resize from; none elsewhere.
    std::uint32_t FrameEdges(wl_fixed_t x, wl_fixed_t y) const;
    void FrameButton(wl_seat* seat, std::uint32_t serial, std::uint32_t time, wl_fixed_t x,
                     wl_fixed_t y, MouseButton button, bool pressed);
    // Whether the compositor shows the window as the active one (the toplevel's activated
    // state, as of the last configure the window answered).
    bool Activated() const { return states_.Activated; }

private:
    void Configure(std::uint32_t serial);
    void ConfigureDecorations(std::uint32_t mode);
    // Makes or drops the window's own frame: it has one where the compositor leaves decorations
    // to clients, except while it fills the screen.
    void UpdateDecorations();
    void UpdateFrame();
    void ConfigureToplevel(int width, int height, const wl_array& states);
    void CloseRequested();
    void FrameShown();
    void Commit();
    // Attaches what changed of the program's pixels to the surface that shows them; false while
    // no buffer is free.
    bool AttachPixels();
    // Makes the subsurface for the painted area and lets the compositor show the background.
    void ShowBackground(gdi::COLORREF colour);
    // The painted area grows over `area`, which was presented.
    void Uncover(const gdi::RECT& area);
    // Sets `area` of the program's pixels to the background colour.
    void FillBackground(const gdi::RECT& area);
    // `area` widened to whole logical units, within the buffer's size.
    gdi::RECT Aligned(const gdi::RECT& area) const;
    void Adopt(int width, int height);
    void ApplySizeLimits();
    gdi::SIZE BufferSize() const;
    // How far the window reaches past the client area on each side, in logical units.
    gdi::RECT Extents() const;

    WaylandWindowSystem& system_;
    const WindowRole role_;
    const bool resizable_;
    const int scale_;
    std::string caption_;
    gdi::Surface pixels_;
    Proxy<wl_surface> surface_;
    Proxy<xdg_surface> xdgSurface_;
    Proxy<xdg_toplevel> toplevel_;
    Proxy<zxdg_toplevel_decoration_v1> decoration_;
    Proxy<wl_callback> frameDone_;
    std::unique_ptr<WindowFrame> frame_; // see UpdateDecorations
    SurfacePixels shown_; // the program's pixels, on surface_ or, with a background, on layer_
    std::unique_ptr<BackgroundFill> background_; // where SetBackground succeeded
    Proxy<wl_surface> layer_;
    Proxy<wl_subsurface> layerPlace_;
    gdi::RECT painted_;               // with a background: the painted area, aligned
    bool layerChanged_ = false;       // the painted area changed, not yet committed
    bool backgroundChanged_ = false;  // the background's colour or size, not yet committed
    gdi::RECT damage_;                // presented, not yet committed
    gdi::SIZE configured_;            // the logical size the compositor last asked for, or empty
    bool mapped_ = false;             // the first configure was answered
    ToplevelStates configuredStates_; // of the configure under way
    ToplevelStates states_;           // as of the last configure answered
    bool clientSideDecorations_ = false;
};

} // namespace wsi
