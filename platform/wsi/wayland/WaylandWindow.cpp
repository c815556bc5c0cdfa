/*
 * Shows a program's pixel surface as an xdg toplevel and turns the compositor's requests into
 * queued events. Changes gather in damage_, layerChanged_ and backgroundChanged_, and Commit sends
 * them together once the window is mapped, no frame callback is pending and a buffer is free.
 * Otherwise they wait for the first configure, FrameShown or a buffer release, each of which calls
 * Commit again. Client sizes and painted areas are in pixels, while what goes to the shell is in
 * logical units, so values are multiplied or divided by scale_ at that border.
 */
#include "wsi/wayland/WaylandWindow.h"

#include "wsi/SurfaceBound.h"
#include "wsi/wayland/WaylandWindowSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

namespace wsi {

namespace {

constexpr gdi::COLORREF NewPixels = gdi::RGB(0, 0, 0);

WaylandWindow& WindowOf(void* self) {
    return *static_cast<WaylandWindow*>(self);
}

// Both helpers expect a value of at least 0 and a positive multiple, as integer division cuts
// towards zero. With a multiple of 2, 101 becomes 102 here and 100 in RoundDownTo, while 100 stays
// 100 in both.
int RoundUpTo(int value, int multiple) {
    return (value + multiple - 1) / multiple * multiple;
}

int RoundDownTo(int value, int multiple) {
    return value / multiple * multiple;
}

} // namespace

// Builds the surface, its xdg_surface and the toplevel in that order, as each is made from the one
// before. Nothing appears yet: Show asks for the first configure, and Configure maps the window.
// The listeners and the callback in shown_ hold `this`, so the object must stay at its address.
// The client size is raised to at least 1 by 1.
WaylandWindow::WaylandWindow(WaylandWindowSystem& system, const WindowParams& params)
    : system_(system), role_(params.Role),
      resizable_(params.Resizable && params.Role == WindowRole::Normal),
      scale_(system.Connection().Scale()), caption_(params.Caption),
      pixels_(std::max(params.ClientWidth, 1), std::max(params.ClientHeight, 1), NewPixels),
      shown_(*system.Connection().Shm(), [this] { Commit(); }) {
    const WaylandConnection& connection = system_.Connection();
    surface_.reset(wl_compositor_create_surface(connection.Compositor()));
    wl_surface_set_buffer_scale(surface_.get(), scale_);
    xdgSurface_.reset(xdg_wm_base_get_xdg_surface(connection.Shell(), surface_.get()));
    static constexpr xdg_surface_listener surfaceListener{
        .configure = [](void* self, xdg_surface*,
                        std::uint32_t serial) { WindowOf(self).Configure(serial); },
    };
    xdg_surface_add_listener(xdgSurface_.get(), &surfaceListener, this);
    toplevel_.reset(xdg_surface_get_toplevel(xdgSurface_.get()));
    static constexpr xdg_toplevel_listener toplevelListener{
        .configure =
            [](void* self, xdg_toplevel*, std::int32_t width, std::int32_t height,
               wl_array* states) { WindowOf(self).ConfigureToplevel(width, height, *states); },
        .close = [](void* self, xdg_toplevel*) { WindowOf(self).CloseRequested(); },
        .configure_bounds = [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {},
        .wm_capabilities = [](void*, xdg_toplevel*, wl_array*) {},
    };
    xdg_toplevel_add_listener(toplevel_.get(), &toplevelListener, this);
    xdg_toplevel_set_title(toplevel_.get(), params.Caption.c_str());
    if (!params.AppId.empty())
        xdg_toplevel_set_app_id(toplevel_.get(), params.AppId.c_str());
    // With no owner, or one of another kind, the cast gives null and the window gets no parent.
    if (const auto* owner = dynamic_cast<const WaylandWindow*>(params.Owner))
        xdg_toplevel_set_parent(toplevel_.get(), owner->Toplevel());
    if (zxdg_decoration_manager_v1* decorations = connection.Decorations()) {
        decoration_.reset(
            zxdg_decoration_manager_v1_get_toplevel_decoration(decorations, toplevel_.get()));
        static constexpr zxdg_toplevel_decoration_v1_listener decorationListener{
            .configure = [](void* self, zxdg_toplevel_decoration_v1*,
                            std::uint32_t mode) { WindowOf(self).ConfigureDecorations(mode); },
        };
        zxdg_toplevel_decoration_v1_add_listener(decoration_.get(), &decorationListener, this);
        // This is a request only. The compositor answers with a mode, perhaps client-side after
        // all, and ConfigureDecorations then makes the frame.
        zxdg_toplevel_decoration_v1_set_mode(decoration_.get(),
                                             ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    } else {
        // Without the decoration protocol no answer will ever come, so the window takes on its own
        // frame at once.
        ConfigureDecorations(ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    }
    UpdateFrame();
    system_.Register(*this);
}

// Unregisters first, so that the system no longer finds a half-destroyed window. Then each object
// goes before the one it was made from: the xdg shell demands decoration before toplevel, toplevel
// before xdg_surface, and that before the surface. The buffers are dropped once no surface of this
// window can use them.
WaylandWindow::~WaylandWindow() {
    system_.Forget(*this);
    frame_.reset();
    frameDone_.reset();
    layerPlace_.reset();
    layer_.reset();
    background_.reset();
    decoration_.reset();
    toplevel_.reset();
    xdgSurface_.reset();
    surface_.reset();
    shown_.Drop();
}

// Does nothing once the window is mapped. Before that, presents only gather damage, and Configure
// sends it.
void WaylandWindow::Show() {
    if (!mapped_) {
        // A commit without a buffer asks the compositor for the first configure.
        wl_surface_commit(surface_.get());
        system_.Flush();
    }
}

void WaylandWindow::SetCaption(const std::string& caption) {
    caption_ = caption;
    xdg_toplevel_set_title(toplevel_.get(), caption.c_str());
    UpdateFrame();
}

// A different size replaces the pixel surface, so the program has to draw again. No resize event
// is queued, unlike for a size that comes from the compositor.
void WaylandWindow::SetClientSize(int width, int height) {
    Adopt(std::max(width, 1), std::max(height, 1));
    UpdateFrame();
}

// Damage is one rectangle around everything presented since the last commit: {0, 0, 10, 10} and
// then {90, 90, 100, 100} make {0, 0, 100, 100}. Uncover runs first so that the painted area
// already takes in what Commit sends.
void WaylandWindow::Present(const gdi::RECT& rect) {
    const gdi::RECT area = gdi::IntersectRect(rect, pixels_.Bounds());
    if (background_)
        Uncover(area);
    damage_ = gdi::UnionRect(damage_, area);
    Commit();
}

// Returns false and changes nothing where the compositor cannot scale buffers; the window then
// goes on showing its pixels on its main surface. Only the first successful call builds the
// subsurface, later ones just change the colour.
bool WaylandWindow::SetBackground(gdi::COLORREF colour) {
    if (!system_.Connection().Viewporter())
        return false;
    if (background_)
        background_->SetColour(colour);
    else
        ShowBackground(colour);
    backgroundChanged_ = true;
    Commit();
    return true;
}

// At scale 1, with {0, 0, 100, 100} painted, clearing {0, 60, 100, 100} shrinks the painted area
// to {0, 0, 100, 60} and draws nothing. Clearing {20, 20, 40, 40} leaves no rectangle, so the area
// stays and those pixels are filled. At scale 2, clearing from row 61 down leaves {0, 0, 100, 61},
// aligned to 62, and row 61 alone is filled.
void WaylandWindow::ClearToBackground(const gdi::RECT& area) {
    const gdi::RECT cleared = gdi::IntersectRect(area, painted_);
    if (!background_ || cleared.IsEmpty())
        return;
    // The painted area shrinks where what is left is a rectangle; elsewhere the colour is drawn.
    const std::optional<gdi::RECT> rest = gdi::SubtractRect(painted_, cleared);
    const gdi::RECT painted = rest ? Aligned(*rest) : painted_;
    const gdi::RECT drawn = gdi::IntersectRect(cleared, painted);
    FillBackground(drawn);
    damage_ = gdi::UnionRect(damage_, drawn);
    layerChanged_ = layerChanged_ || painted != painted_;
    painted_ = painted;
    Commit();
}

void WaylandWindow::ShowBackground(gdi::COLORREF colour) {
    const WaylandConnection& connection = system_.Connection();
    layer_.reset(wl_compositor_create_surface(connection.Compositor()));
    wl_surface_set_buffer_scale(layer_.get(), scale_);
    // An empty region lets input fall through. Otherwise pointer events would name layer_, which
    // Owns does not recognise. The compositor copies the region, so it may go at the end of this
    // method.
    const Proxy<wl_region> nowhere(wl_compositor_create_region(connection.Compositor()));
    wl_surface_set_input_region(layer_.get(), nowhere.get());
    // Above the window's surface and synchronized with it: the painted area and the
    // background change in the same commit.
    layerPlace_.reset(
        wl_subcompositor_get_subsurface(connection.Subcompositor(), layer_.get(), surface_.get()));
    background_ = std::make_unique<BackgroundFill>(connection, *surface_, colour);
    // What the window's surface showed moves onto the subsurface.
    shown_.Drop();
    // A mapped window moves all its pixels over. Before mapping, only what was presented so far
    // counts as painted, which may be nothing.
    if (mapped_)
        damage_ = pixels_.Bounds();
    painted_ = Aligned(damage_);
    layerChanged_ = true;
}

// With {0, 0, 10, 10} painted at scale 1, presenting {20, 0, 30, 10} grows the area to {0, 0, 30,
// 10}. The part added is {10, 0, 30, 10}, and the strip {10, 0, 20, 10} of it, which was not
// presented, gets the background colour.
void WaylandWindow::Uncover(const gdi::RECT& area) {
    const gdi::RECT grown = Aligned(gdi::UnionRect(painted_, area));
    if (grown == painted_)
        return;
    for (const gdi::RECT& added : gdi::Outside(grown, painted_)) {
        for (const gdi::RECT& unpresented : gdi::Outside(added, area))
            FillBackground(unpresented);
    }
    painted_ = grown;
    layerChanged_ = true;
}

// Clipping matters because aligned areas can reach past the pixels: at scale 2 a surface 101 wide
// has a buffer 102 wide.
void WaylandWindow::FillBackground(const gdi::RECT& area) {
    const gdi::RECT clipped = gdi::IntersectRect(area, pixels_.Bounds());
    if (clipped.IsEmpty())
        return;
    const gdi::Surface::Pixel colour = gdi::Surface::ToPixel(background_->Colour());
    gdi::Surface::Pixel* row = pixels_.WriteArea(clipped);
    for (int y = clipped.top; y < clipped.bottom; ++y, row += pixels_.Width())
        std::fill_n(row, clipped.Width(), colour);
}

// A subsurface is placed in logical units, so its edges must fall on multiples of the scale. At
// scale 2, {3, 5, 10, 11} becomes {2, 4, 10, 12}, cut to the buffer if it reaches beyond. An empty
// area stays empty and is not widened.
gdi::RECT WaylandWindow::Aligned(const gdi::RECT& area) const {
    if (area.IsEmpty())
        return {};
    const gdi::SIZE size = BufferSize();
    return gdi::IntersectRect({RoundDownTo(area.left, scale_), RoundDownTo(area.top, scale_),
                               RoundUpTo(area.right, scale_), RoundUpTo(area.bottom, scale_)},
                              {0, 0, size.cx, size.cy});
}

// A null surface belongs to no window; libwayland passes null when an event names a surface the
// client has already destroyed.
bool WaylandWindow::Owns(const wl_surface* surface) const {
    return surface && (surface == surface_.get() || IsFrame(surface));
}

bool WaylandWindow::IsFrame(const wl_surface* surface) const {
    return surface && frame_ && surface == frame_->Surface();
}

// The frame decides what the button means, and this method carries it out. For a move or resize
// the compositor takes over the pointer, and it checks the serial to see that real input started
// it.
void WaylandWindow::FrameButton(wl_seat* seat, std::uint32_t serial, std::uint32_t time,
                                wl_fixed_t x, wl_fixed_t y, MouseButton button, bool pressed) {
    if (!frame_)
        return;
    const FrameLayout::Press press =
        frame_->Button(wl_fixed_to_double(x), wl_fixed_to_double(y), button, pressed, time);
    switch (press.What) {
    case FrameLayout::Action::Move:
        xdg_toplevel_move(toplevel_.get(), seat, serial);
        break;
    case FrameLayout::Action::Resize:
        xdg_toplevel_resize(toplevel_.get(), seat, serial, press.Edges);
        break;
    case FrameLayout::Action::Close:
        CloseRequested();
        break;
    case FrameLayout::Action::ToggleMaximized:
        // states_ holds what the last answered configure said. The request does not change it; a
        // later configure does.
        if (states_.Maximized)
            xdg_toplevel_unset_maximized(toplevel_.get());
        else
            xdg_toplevel_set_maximized(toplevel_.get());
        break;
    case FrameLayout::Action::WindowMenu:
        // The frame's surface starts where the window's geometry does.
        xdg_toplevel_show_window_menu(toplevel_.get(), seat, serial, wl_fixed_to_int(x),
                                      wl_fixed_to_int(y));
        break;
    case FrameLayout::Action::None:
        break;
    }
}

std::uint32_t WaylandWindow::FrameEdges(wl_fixed_t x, wl_fixed_t y) const {
    return frame_ ? frame_->ResizeEdges(wl_fixed_to_double(x), wl_fixed_to_double(y)) : 0;
}

// Rounds down rather than towards zero, so points just left of or above the surface stay outside.
// At scale 2, 10.75 gives pixel 21, and -0.25 gives -1, not 0.
gdi::POINT WaylandWindow::ClientPoint(wl_fixed_t x, wl_fixed_t y) const {
    return {int(std::floor(wl_fixed_to_double(x) * scale_)),
            int(std::floor(wl_fixed_to_double(y) * scale_))};
}

// Ends a configure sequence by applying what ConfigureToplevel stored. The acknowledgement must
// precede the commit that answers it.
void WaylandWindow::Configure(std::uint32_t serial) {
    xdg_surface_ack_configure(xdgSurface_.get(), serial);
    const ToplevelStates previous = std::exchange(states_, configuredStates_);
    // The frame comes or goes before Extents is read below, because the size asked for includes
    // the frame.
    if (states_.Fullscreen != previous.Fullscreen)
        UpdateDecorations();
    bool frameChanged = states_ != previous;
    const gdi::RECT extents = Extents();
    const gdi::SIZE client{configured_.cx - extents.left - extents.right,
                           configured_.cy - extents.top - extents.bottom};
    // The compositor sends 0 by 0 to leave the size to the window. The difference is then not
    // positive, and the current size stays, as it does for a window that is not resizable.
    if (resizable_ && client.cx > 0 && client.cy > 0) {
        // At scale 2, 800 logical units become 1600 pixels. The product is formed in 64 bits and
        // capped, so a huge request cannot overflow int.
        const auto pixels = [this](int logical) {
            return int(std::min<std::int64_t>(std::int64_t(logical) * scale_, INT_MAX));
        };
        const gdi::SIZE size = BoundedSurfaceSize({pixels(client.cx), pixels(client.cy)},
                                                  system_.Connection().LargestOutputSize());
        if (size != ClientSize()) {
            // The new pixels must exist before UpdateFrame runs, which takes the window's size
            // from them.
            Adopt(size.cx, size.cy);
            frameChanged = true;
            system_.QueueResize(*this);
        }
    }
    if (frameChanged)
        UpdateFrame();
    if (states_.Activated != previous.Activated)
        system_.QueueFocus(*this, states_.Activated);
    // What the program presented before the window could show goes out now.
    const bool first = !mapped_;
    // Set before Commit, which returns at once for a window that is not mapped.
    mapped_ = true;
    Commit();
    if (first)
        system_.Mapped(*this, role_);
}

// Called for the compositor's answer, or by the constructor where there is no one to ask. The
// frame is settled first, since the geometry depends on it.
void WaylandWindow::ConfigureDecorations(std::uint32_t mode) {
    clientSideDecorations_ = mode == ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE;
    UpdateDecorations();
    UpdateFrame();
}

// An existing frame is kept when it is still wanted, so calling this again is harmless.
void WaylandWindow::UpdateDecorations() {
    const bool ours = clientSideDecorations_ && !states_.Fullscreen;
    if (ours && !frame_)
        frame_ = std::make_unique<WindowFrame>(system_.Connection(), *surface_, scale_, resizable_);
    else if (!ours)
        frame_.reset();
}

// The geometry's origin is the client area's corner, so a frame gives it negative coordinates.
// Were the border 4 and the title 30, a client area of 320 by 240 logical units would give (-4,
// -30) with a size of 328 by 274. The divisions are exact, as BufferSize returns multiples of the
// scale.
void WaylandWindow::UpdateFrame() {
    const gdi::SIZE size = BufferSize();
    const gdi::RECT extents = Extents();
    const int width = size.cx / scale_;
    const int height = size.cy / scale_;
    xdg_surface_set_window_geometry(xdgSurface_.get(), -extents.left, -extents.top,
                                    width + extents.left + extents.right,
                                    height + extents.top + extents.bottom);
    if (frame_)
        frame_->Show(width, height, caption_, states_.Activated, states_.Bordered());
    ApplySizeLimits();
}

// Only stores the values: the xdg_surface configure that follows marks the set as complete, and
// Configure applies it.
void WaylandWindow::ConfigureToplevel(int width, int height, const wl_array& states) {
    configured_ = {width, height};
    configuredStates_ = ToplevelStates::From(states);
}

// The window stays open; what happens to it is up to whoever handles the queued event.
void WaylandWindow::CloseRequested() {
    system_.QueueClose(*this);
}

void WaylandWindow::FrameShown() {
    // Has to go first, as Commit takes a held callback for a frame still pending.
    frameDone_.reset();
    Commit();
}

// Returning early loses nothing, since damage and flags are cleared only after a commit. A call
// with nothing changed asks for no frame callback, so an idle window causes no further commits.
void WaylandWindow::Commit() {
    const bool changed = !damage_.IsEmpty() || layerChanged_ || backgroundChanged_;
    if (!mapped_ || frameDone_ || !changed)
        return;
    if (!AttachPixels())
        return; // the next release commits
    if (backgroundChanged_) {
        const gdi::SIZE size = BufferSize();
        background_->Attach(size.cx / scale_, size.cy / scale_);
    }
    // Requested before the commit, because the commit is what puts the callback into effect.
    frameDone_.reset(wl_surface_frame(surface_.get()));
    static constexpr wl_callback_listener frameListener{
        .done = [](void* self, wl_callback*, std::uint32_t) { WindowOf(self).FrameShown(); },
    };
    wl_callback_add_listener(frameDone_.get(), &frameListener, this);
    wl_surface_commit(surface_.get());
    damage_ = {};
    layerChanged_ = false;
    backgroundChanged_ = false;
    system_.Flush();
}

// Also returns true when there was nothing to attach, so a change of the background alone still
// gets committed.
bool WaylandWindow::AttachPixels() {
    if (!background_) {
        const gdi::SIZE size = BufferSize();
        shown_.SetArea({0, 0, size.cx, size.cy});
        return damage_.IsEmpty() || shown_.Attach(*surface_, pixels_, damage_);
    }
    if (damage_.IsEmpty() && !layerChanged_)
        return true;
    shown_.SetArea(painted_);
    if (!shown_.Attach(*layer_, pixels_, damage_))
        return false;
    wl_subsurface_set_position(layerPlace_.get(), painted_.left / scale_, painted_.top / scale_);
    // The subsurface is synchronized, so this commit is held back until Commit commits the
    // window's surface, and both change together.
    wl_surface_commit(layer_.get());
    return true;
}

// The same size keeps pixels and damage untouched. Otherwise the old damage is dropped, as it
// refers to pixels that no longer exist. pixels_ is replaced first because Aligned clips to the
// new buffer size.
void WaylandWindow::Adopt(int width, int height) {
    if (ClientSize() == gdi::SIZE{width, height})
        return;
    pixels_ = gdi::Surface(width, height, NewPixels);
    damage_ = {};
    if (background_) {
        // The painted area keeps showing what it showed until the program presents anew.
        painted_ = Aligned(painted_);
        shown_.Invalidate();
        backgroundChanged_ = true;
    } else {
        // Buffers of the old size are no use any more; the compositor keeps what it shows.
        shown_.Drop();
    }
}

// Equal minimum and maximum sizes tell the compositor that the window cannot be resized. The
// limits apply to the window geometry, so they include the frame and must be sent again when it
// changes.
void WaylandWindow::ApplySizeLimits() {
    if (resizable_)
        return;
    const gdi::SIZE size = BufferSize();
    const gdi::RECT extents = Extents();
    const int width = size.cx / scale_ + extents.left + extents.right;
    const int height = size.cy / scale_ + extents.top + extents.bottom;
    xdg_toplevel_set_min_size(toplevel_.get(), width, height);
    xdg_toplevel_set_max_size(toplevel_.get(), width, height);
}

// In the order left, top, right, bottom. Without a border the title still counts.
gdi::RECT WaylandWindow::Extents() const {
    if (!frame_) {
        return {};
    }
    const int border = states_.Bordered() ? FrameLayout::Border : 0;
    return {border, FrameLayout::Title, border, border};
}

// At scale 2, 101 by 50 pixels need a buffer of 102 by 50.
gdi::SIZE WaylandWindow::BufferSize() const {
    // A buffer's size must be a whole number of logical units.
    return {RoundUpTo(pixels_.Width(), scale_), RoundUpTo(pixels_.Height(), scale_)};
}

} // namespace wsi
