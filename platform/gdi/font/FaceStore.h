#pragma once

#include "gdi/GlyphBitmap.h"
#include "gdi/font/FaceSource.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_CACHE_H

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace gdi {

// FreeType's side of the fonts: every face file opened through one cache manager, which keeps
// at most MaxFaces faces and MaxSizes sizes open and reopens them on demand, the character
// maps, and the advance widths measured so far. Rendering follows each face's settings: bi-level,
// grayscale, or subpixel with FreeType's LCD filter, each with its hinting.
class FaceStore {
public:
    static constexpr unsigned MaxFaces = 16;
    static constexpr unsigned MaxSizes = 64;
    // Advances are a few bytes each; past this many entries the table starts afresh.
    static constexpr std::size_t MaxAdvances = 1 << 16;

    FaceStore();
    FaceStore(const FaceStore&) = delete;
    FaceStore& operator=(const FaceStore&) = delete;
    ~FaceStore();

    // The one FaceSource for this face of this file.
    const FaceSource& Source(const std::string& path, int index, const std::string& family);

    // The face's glyph for a character; 0 when it has none or the face cannot be opened.
    unsigned GlyphIndex(const FaceSource& face, char32_t character);
    // Nothing when FreeType cannot open the face. A face with bitmap strikes only gives the
    // metrics of its strike nearest to `ppem`, in pixels.
    std::optional<DesignMetrics> Design(const FaceSource& face, int ppem);
    // The glyph's advance in whole pixels at `ppem`, from its metrics alone, as loading it with
    // `settings` gives it: hinting may round it.
    int Advance(const GlyphRef& glyph, int ppem, const RenderSettings& settings);
    // The glyph rendered at `ppem` as `settings` ask; empty when it has no ink or cannot be
    // rendered. A face with bitmap strikes only draws its strike nearest to `ppem`.
    GlyphBitmap Render(const GlyphRef& glyph, int ppem, const RenderSettings& settings);
    // How many glyphs Render has rasterised.
    std::size_t Rasterisations() const { return rasterisations_; }

private:
    FT_Face SizedFace(const FaceSource& face, int ppem);
    void UseLcdFilter(LcdFilter filter);
    GlyphBitmap CopyCoverage(const FT_GlyphSlot slot);

    FT_Library library_ = nullptr;
    FTC_Manager manager_ = nullptr;
    FTC_CMapCache cmaps_ = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<FaceSource>> sources_;
    std::unordered_map<GlyphKey, int, GlyphKeyHash> advances_;
    std::size_t rasterisations_ = 0;
    std::optional<LcdFilter> lcdFilter_;
};

} // namespace gdi
