#pragma once

#include "wsi/wayland/CursorLibrary.h"
#include "wsi/wayland/WaylandProxy.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace wsi {

class WaylandConnection;

// The picture a seat's pointer shows over the program's windows, from the desktop's cursor theme
// (XCURSOR_THEME, at XCURSOR_SIZE times the outputs' scale): the arrow, and over an edge or
// corner of a resizable frame the shape for resizing from there. A compositor shows no cursor
// over a surface until its client sets one, so every enter sets it. When the outputs' scale
// changes (an output rescaled, added or removed) the theme is loaded again at the new size and
// the shape set again. Where the theme lacks a shape, libwayland-cursor's own cursors stand in;
// where the library is missing, nothing is set.
class PointerCursor {
public:
    explicit PointerCursor(const WaylandConnection& connection);
    ~PointerCursor();
    PointerCursor(const PointerCursor&) = delete;
    PointerCursor& operator=(const PointerCursor&) = delete;

    // Shows the shape for resizing from `edges` (xdg_toplevel resize edges; none: the arrow) on
    // `pointer`, which entered with `serial`; nothing is sent while that shape already shows.
    void Show(wl_pointer& pointer, std::uint32_t serial, std::uint32_t edges);

private:
    struct ThemeReleaser {
        const CursorLibrary* Library = nullptr;
        void operator()(wl_cursor_theme* theme) const { Library->wl_cursor_theme_destroy(theme); }
    };

    void LoadTheme();
    wl_cursor* Find(std::uint32_t edges) const;

    const WaylandConnection& connection_;
    const CursorLibrary* library_;
    int scale_ = 1; // the outputs' scale the theme was loaded for
    std::unique_ptr<wl_cursor_theme, ThemeReleaser> theme_;
    Proxy<wl_surface> surface_;
    std::optional<std::uint32_t> shownSerial_;
    std::uint32_t shownEdges_ = 0;
};

} // namespace wsi
