#include "wsi/wayland/BackgroundFill.h"

#include "gdi/Surface.h"
#include "wsi/wayland/WaylandConnection.h"

namespace wsi {

namespace {

constexpr int Side = 3;

} // namespace

BackgroundFill::BackgroundFill(const WaylandConnection& connection, wl_surface& surface,
                               gdi::COLORREF colour)
    : connection_(connection), surface_(surface),
      viewport_(wp_viewporter_get_viewport(connection.Viewporter(), &surface)) {
    wl_surface_set_buffer_scale(&surface_, 1);
    // The middle pixel of three by three: a compositor that filters while it scales then blends
    // the edges with pixels of the same colour, not with nothing (wlroots' pixman renderer
    // darkens them otherwise).
    wp_viewport_set_source(viewport_.get(), wl_fixed_from_int(1), wl_fixed_from_int(1),
                           wl_fixed_from_int(1), wl_fixed_from_int(1));
    SetColour(colour);
}

BackgroundFill::~BackgroundFill() {
    viewport_.reset();
    pixel_.reset();
}

void BackgroundFill::SetColour(gdi::COLORREF colour) {
    colour_ = colour;
    // A new pixel rather than a write into one the compositor may be reading. Nothing waits
    // for its release: it is never written again.
    pixel_ = MakeShownBuffer(*connection_.Shm(), Side, Side, [] {});
    pixel_->CopyFrom(gdi::Surface(Side, Side, colour), {0, 0, Side, Side});
}

void BackgroundFill::Attach(int width, int height) {
    wl_surface_attach(&surface_, pixel_->Handle(), 0, 0);
    wp_viewport_set_destination(viewport_.get(), width, height);
    wl_surface_damage_buffer(&surface_, 0, 0, Side, Side);
}

} // namespace wsi
