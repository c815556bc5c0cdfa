#pragma once

#include "base/SharedLibrary.h"

#include <wayland-cursor.h>

namespace wsi {

// The libwayland-cursor functions that read the desktop's cursor theme, from the library opened
// the first time a pointer comes over one of the program's windows, as the other Wayland
// libraries are (WaylandLibraries.h). Where it is missing the pointer shows whatever the
// compositor shows.
struct CursorLibrary {
    // Null, after one note on stderr, when the library cannot be loaded or lacks a function.
    static const CursorLibrary* Loaded();

    decltype(&::wl_cursor_theme_load) wl_cursor_theme_load = nullptr;
    decltype(&::wl_cursor_theme_destroy) wl_cursor_theme_destroy = nullptr;
    decltype(&::wl_cursor_theme_get_cursor) wl_cursor_theme_get_cursor = nullptr;
    decltype(&::wl_cursor_image_get_buffer) wl_cursor_image_get_buffer = nullptr;

private:
    CursorLibrary();
    bool Resolve();

    base::SharedLibrary library_;
};

} // namespace wsi
