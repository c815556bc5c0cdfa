/*
 * Turns each code unit of the sample text into a coverage bitmap once, then blends those bitmaps
 * onto a white strip at every draw. RenderSampleText has to run first, since DrawStrip works only
 * from the glyphs it returns and the caller's pixels, without touching FreeType. Colours come from
 * std::rand, so successive draws differ.
 */
#include "FloorStrip.h"

#include "TahomaMatch.h"
#include "support/SampleText.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Row that glyph tops are measured up from: a bitmap whose Top is 13 starts at row 2.
constexpr int Baseline = 15;
// The strip's first columns stay white: the window's (2, 2) tells that it is on the screen.
constexpr int LeftMargin = 4;
constexpr int PixelSize = 17;

// Mixes the three low bytes separately; coverage 0 keeps `under` and 255 gives `over`. With 255
// under, 140 over and coverage 128, a channel becomes 50305 / 255 = 197. The top byte comes out 0.
std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned coverage) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned a = (under >> shift) & 0xFF;
        const unsigned b = (over >> shift) & 0xFF;
        out |= std::uint32_t((a * (255 - coverage) + b * coverage) / 255) << shift;
    }
    return out;
}

} // namespace

std::vector<Glyph> RenderSampleText(FT_Library library) {
    const TahomaMatch latin = TahomaMatch::Find();
    const TahomaMatch cjk = TahomaMatch::Find(U'天');
    FT_Face faces[2] = {};
    FT_New_Face(library, latin.Path.c_str(), latin.Index, &faces[0]);
    FT_New_Face(library, cjk.Path.c_str(), cjk.Index, &faces[1]);
    std::vector<Glyph> glyphs;
    for (const char16_t unit : SampleText) {
        // Index 0 means that the face has no glyph for the unit, so the face matched for a CJK
        // character takes over.
        FT_Face face = FT_Get_Char_Index(faces[0], unit) != 0 ? faces[0] : faces[1];
        FT_Set_Pixel_Sizes(face, 0, PixelSize);
        FT_Load_Char(face, unit, FT_LOAD_RENDER);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // FreeType gives the advance in 64ths of a pixel, hence the shift by 6.
        Glyph glyph{face->glyph->bitmap_left, face->glyph->bitmap_top,          int(bitmap.width),
                    int(bitmap.rows),         int(face->glyph->advance.x >> 6), {}};
        // Copied row by row because the pitch may exceed the width; DrawStrip indexes Coverage as
        // packed rows of Width bytes.
        for (unsigned row = 0; row < bitmap.rows; ++row)
            glyph.Coverage.insert(glyph.Coverage.end(), bitmap.buffer + row * bitmap.pitch,
                                  bitmap.buffer + row * bitmap.pitch + bitmap.width);
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

void DrawStrip(const std::vector<Glyph>& glyphs, std::uint32_t* pixels) {
    std::fill_n(pixels, StripWidth * StripRows, 0xFFFFFFu);
    int pen = LeftMargin;
    for (const Glyph& glyph : glyphs) {
        // Red is 125 to 224 and sits in bits 16 to 23, as 0x00RRGGBB needs.
        const std::uint32_t colour = std::uint32_t(std::rand() % 100 + 125) << 16 | 0x8C8C;
        for (int row = 0; row < glyph.Rows; ++row) {
            const int y = Baseline - glyph.Top + row;
            for (int column = 0; column < glyph.Width; ++column) {
                const int x = pen + glyph.Left + column;
                // Clips pixel by pixel, so a glyph that crosses an edge still shows its inner
                // part.
                if (y < 0 || y >= StripRows || x < 0 || x >= StripWidth)
                    continue;
                std::uint32_t& pixel = pixels[y * StripWidth + x];
                pixel = Blend(pixel, colour, glyph.Coverage[row * glyph.Width + column]);
            }
        }
        pen += glyph.Advance;
    }
}
