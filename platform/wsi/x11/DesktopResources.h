#pragma once

#include "gdi/DesktopTextSettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace wsi::x11 {

// The lowest and highest Xft.dpi taken; anything else would give absurd layouts (a window of a
// few pixels, or one core spent laying out at thousands of ppi).
constexpr int LowestPixelsPerInch = 48;
constexpr int HighestPixelsPerInch = 480;
// How many bytes of a rejected Xft.dpi a message shows; the property may hold megabytes.
constexpr std::size_t LongestShownDpi = 40;

// What the desktop's X resources say about the screen's resolution and text rendering.
struct DesktopResources {
    // Xft.dpi rounded, when it is a number within LowestPixelsPerInch..HighestPixelsPerInch.
    std::optional<int> PixelsPerInch;
    // The Xft.dpi value as written, when one was given that cannot be used, for a message: any
    // client of the display may set the property, so a byte that is no printable ASCII (a
    // terminal control) is shown as \xNN and a backslash as \\, and a value longer than
    // LongestShownDpi bytes is cut there and ends in "...".
    std::optional<std::string> RejectedDpi;
    gdi::DesktopTextSettings Text;
};

// Reads the Xft resources from the text of the root window's RESOURCE_MANAGER property, in the
// X resource file syntax: one "name: value" entry a line, lines joined by a trailing backslash,
// comments from '!', names of components bound tightly ('.') or loosely ('*', any number of
// components, '?' exactly one). Of the entries that match a resource the most specific one
// counts, as the X resource manager decides it, and among equals the last. Values that mean
// nothing leave a setting unsaid.
DesktopResources ParseDesktopResources(std::string_view text);

} // namespace wsi::x11
