/*
 * Opens libwayland-cursor at run time and offers its functions as pointers, all of them or none.
 * Loaded makes a single attempt through the constructor and Resolve and keeps the outcome for the
 * rest of the process, so a failure is neither retried nor reported again.
 */
#include "wsi/wayland/CursorLibrary.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace wsi {

CursorLibrary::CursorLibrary() : library_("libwayland-cursor.so.0") {}

const CursorLibrary* CursorLibrary::Loaded() {
    static const std::unique_ptr<CursorLibrary> loaded = [] {
        std::unique_ptr<CursorLibrary> library(new CursorLibrary);
        if (!library->Resolve()) {
            std::fprintf(stderr, "%s: the pointer keeps the compositor's cursor: %s\n",
                         program_invocation_short_name,
                         library->library_.IsOpen()
                             ? (library->library_.Name() + " lacks a function").c_str()
                             : library->library_.Error().c_str());
            // Drops a partly filled table, so whoever gets a non-null pointer can call each
            // function in it.
            library.reset();
        }
        return library;
    }();
    return loaded.get();
}

bool CursorLibrary::Resolve() {
    return library_.IsOpen() && library_.Find(wl_cursor_theme_load, "wl_cursor_theme_load") &&
           library_.Find(wl_cursor_theme_destroy, "wl_cursor_theme_destroy") &&
           library_.Find(wl_cursor_theme_get_cursor, "wl_cursor_theme_get_cursor") &&
           library_.Find(wl_cursor_image_get_buffer, "wl_cursor_image_get_buffer");
}

} // namespace wsi
