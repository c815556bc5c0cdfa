#pragma once

#include <cstdint>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <vector>

// What the floors draw at each tick: the program's 17 glyphs at 17 pixels on a white strip 450
// pixels wide and 20 rows high, each in a new reddish colour, blended from bitmaps FreeType
// rendered once from the faces fontconfig gives for "Tahoma" (as the program's kept glyph cache
// holds them).

constexpr int StripWidth = 450;
constexpr int StripRows = 20;

struct Glyph {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    int Advance = 0;
    std::vector<std::uint8_t> Coverage;
};

// The faces stay open with `library`, as a program that may draw other glyphs keeps them.
std::vector<Glyph> RenderSampleText(FT_Library library);
// Draws the strip into `pixels`, StripRows rows of StripWidth 0x00RRGGBB pixels each.
void DrawStrip(const std::vector<Glyph>& glyphs, std::uint32_t* pixels);
