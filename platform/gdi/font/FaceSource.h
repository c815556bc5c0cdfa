#pragma once

#include "gdi/font/RenderSettings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Value types shared by the font machinery inside the drawing layer.
namespace gdi {

// One face in one font file. Its address is the face's identity for the FreeType cache, so a
// FaceSource never moves once made.
struct FaceSource {
    std::string Path;
    int Index = 0; // face index in a collection, named instance in the upper 16 bits
    std::string Family;
};

// The vertical metrics of a face in font units, as the cell rules need them. A face with bitmap
// strikes only has them for one strike, in pixels: it draws at that em alone.
struct DesignMetrics {
    int UnitsPerEm = 0;
    int Ascent = 0;            // usWinAscent, else the hhea ascender
    int Descent = 0;           // usWinDescent, else minus the hhea descender
    int LineSpacing = 0;       // the face's own baseline-to-baseline distance
    int UnderlinePosition = 0; // centre of the underline, negative below the baseline
    int UnderlineThickness = 0;
    int StrikeoutPosition = 0; // top of the strike-out stroke above the baseline
    int StrikeoutThickness = 0;
    bool Strike = false; // metrics of a bitmap strike whose em is UnitsPerEm pixels
};

// A glyph of a face; a null face means there is no face at all.
struct GlyphRef {
    const FaceSource* Face = nullptr;
    unsigned Index = 0;
};

// A glyph at one em size (at most 2048 pixels) rendered with some settings (as
// RenderSettings::Bits()): what advances and rendered bitmaps are cached by, since hinting
// changes both. Sixteen bytes, so that the caches stay compact.
struct GlyphKey {
    const FaceSource* Face = nullptr;
    unsigned Index = 0;
    std::uint16_t Ppem = 0;
    std::uint16_t Settings = 0;
    friend bool operator==(const GlyphKey&, const GlyphKey&) = default;
};

struct GlyphKeyHash {
    std::size_t operator()(const GlyphKey& key) const {
        const std::size_t face = std::hash<const void*>{}(key.Face);
        return face ^ (std::size_t(key.Ppem) * 0x9E3779B97F4A7C15ull) ^
               (std::size_t(key.Index) << 20) ^ (std::size_t(key.Settings) << 44);
    }
};

} // namespace gdi
