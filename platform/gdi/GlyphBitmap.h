#pragma once

#include <cstdint>
#include <vector>

namespace gdi {

// A glyph's coverage, 0 (none) to 255 (full), in Width x Height bytes, rows top-down; a subpixel
// glyph has three bytes per pixel instead, the coverage of its red, green and blue parts. Left and
// Top place the bitmap against the pen position on the baseline: its top-left pixel lies Left
// pixels right of the pen and Top pixels above the baseline.
struct GlyphBitmap {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool PerChannel = false;
    std::vector<std::uint8_t> Coverage;
};

} // namespace gdi
