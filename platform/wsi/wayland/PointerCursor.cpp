/*
 * Puts a themed cursor image on a surface of its own and makes that surface the pointer's cursor.
 * Show drives it: it reloads the theme if the outputs' scale has changed, has Find look up the
 * shape, attaches the image and remembers the serial and edges it was shown for. LoadTheme clears
 * that memory. Without the cursor library the object does nothing.
 */
#include "wsi/wayland/PointerCursor.h"

#include "wsi/wayland/WaylandConnection.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace wsi {

namespace {

constexpr int DefaultSize = 24;
constexpr int LargestSize = 256;

// Falls back to 24 when the variable is unset, does not start with a number or is out of range:
// "48" gives 48, "0" and "300" give 24.
int ThemeSize() {
    const char* text = std::getenv("XCURSOR_SIZE");
    int size = 0;
    if (!text || std::from_chars(text, text + std::strlen(text), size).ec != std::errc{} ||
        size < 1 || size > LargestSize)
        return DefaultSize;
    return size;
}

// The shape's names in the cursor font's tradition, which every theme and libwayland-cursor's
// own cursors have, then in the CSS one that newer themes add.
std::array<const char*, 2> NamesFor(std::uint32_t edges) {
    switch (edges) {
    case XDG_TOPLEVEL_RESIZE_EDGE_TOP:
        return {"top_side", "n-resize"};
    case XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM:
        return {"bottom_side", "s-resize"};
    case XDG_TOPLEVEL_RESIZE_EDGE_LEFT:
        return {"left_side", "w-resize"};
    case XDG_TOPLEVEL_RESIZE_EDGE_RIGHT:
        return {"right_side", "e-resize"};
    case XDG_TOPLEVEL_RESIZE_EDGE_TOP_LEFT:
        return {"top_left_corner", "nw-resize"};
    case XDG_TOPLEVEL_RESIZE_EDGE_TOP_RIGHT:
        return {"top_right_corner", "ne-resize"};
    case XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_LEFT:
        return {"bottom_left_corner", "sw-resize"};
    case XDG_TOPLEVEL_RESIZE_EDGE_BOTTOM_RIGHT:
        return {"bottom_right_corner", "se-resize"};
    default:
        return {"left_ptr", "default"};
    }
}

} // namespace

// The deleter gets the library here and keeps it through later resets. A null library is never
// followed, because the theme then stays null too.
PointerCursor::PointerCursor(const WaylandConnection& connection)
    : connection_(connection), library_(CursorLibrary::Loaded()),
      theme_(nullptr, ThemeReleaser{library_}) {
    if (!library_)
        return;
    LoadTheme();
    surface_.reset(wl_compositor_create_surface(connection.Compositor()));
}

PointerCursor::~PointerCursor() {
    // The surface goes first, since the buffer attached to it belongs to the theme.
    surface_.reset();
    theme_.reset();
}

void PointerCursor::LoadTheme() {
    scale_ = connection_.Scale();
    // The theme is loaded in buffer pixels: size 24 at scale 2 asks for 48.
    theme_.reset(library_->wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), ThemeSize() * scale_,
                                                connection_.Shm()));
    // The image last shown came from the old theme, so the next Show must set it again even for
    // the same serial and edges.
    shownSerial_.reset();
}

void PointerCursor::Show(wl_pointer& pointer, std::uint32_t serial, std::uint32_t edges) {
    if (!library_)
        return;
    if (connection_.Scale() != scale_)
        LoadTheme();
    // A new enter brings a new serial, so the same shape is then set again.
    if (!theme_ || (shownSerial_ == serial && shownEdges_ == edges))
        return;
    wl_cursor* cursor = Find(edges);
    if (!cursor || cursor->image_count == 0)
        return;
    // Only the first image is used, so an animated cursor stands still.
    wl_cursor_image* image = cursor->images[0];
    wl_buffer* buffer = library_->wl_cursor_image_get_buffer(image);
    if (!buffer)
        return;
    // A buffer's scale must divide its size; a theme without the scaled size gives its own.
    const int scale = image->width % scale_ == 0 && image->height % scale_ == 0 ? scale_ : 1;
    wl_surface_set_buffer_scale(surface_.get(), scale);
    wl_surface_attach(surface_.get(), buffer, 0, 0);
    wl_surface_damage_buffer(surface_.get(), 0, 0, std::int32_t(image->width),
                             std::int32_t(image->height));
    wl_surface_commit(surface_.get());
    // The hotspot is given in surface units, not buffer pixels: 10 in an image shown at scale 2
    // becomes 5.
    wl_pointer_set_cursor(&pointer, serial, surface_.get(), std::int32_t(image->hotspot_x) / scale,
                          std::int32_t(image->hotspot_y) / scale);
    // Recorded only once the cursor is set, so a failed lookup is tried again on the next call.
    shownSerial_ = serial;
    shownEdges_ = edges;
}

wl_cursor* PointerCursor::Find(std::uint32_t edges) const {
    // Both names of the wanted shape come before the arrow. For the left edge the order is
    // left_side, w-resize, left_ptr, default.
    for (const std::uint32_t shape : {edges, std::uint32_t(0)}) {
        for (const char* name : NamesFor(shape)) {
            if (wl_cursor* cursor = library_->wl_cursor_theme_get_cursor(theme_.get(), name))
                return cursor;
        }
    }
    return nullptr;
}

} // namespace wsi
