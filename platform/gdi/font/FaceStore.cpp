#include "gdi/font/FaceStore.h"

#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <stdexcept>

namespace gdi {

namespace {

FTC_FaceID IdOf(const FaceSource& face) {
    return const_cast<FaceSource*>(&face);
}

FT_Error OpenFace(FTC_FaceID id, FT_Library library, FT_Pointer, FT_Face* face) {
    const auto* source = static_cast<const FaceSource*>(id);
    return FT_New_Face(library, source->Path.c_str(), source->Index, face);
}

// Faces without usable OS/2 win metrics (Type 1, some old TrueType) use the hhea ones.
void SetVerticalMetrics(FT_Face face, DesignMetrics& metrics) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        metrics.Ascent = os2->usWinAscent;
        metrics.Descent = os2->usWinDescent;
        metrics.StrikeoutPosition = os2->yStrikeoutPosition;
        metrics.StrikeoutThickness = os2->yStrikeoutSize;
        return;
    }
    metrics.Ascent = face->ascender;
    metrics.Descent = -face->descender;
    metrics.StrikeoutPosition = face->ascender / 3;
    metrics.StrikeoutThickness = face->underline_thickness;
}

} // namespace

FaceStore::FaceStore() {
    if (FT_Init_FreeType(&library_) != 0)
        throw std::runtime_error("FreeType cannot start");
    if (FTC_Manager_New(library_, MaxFaces, MaxSizes, 0, OpenFace, nullptr, &manager_) != 0 ||
        FTC_CMapCache_New(manager_, &cmaps_) != 0) {
        FTC_Manager_Done(manager_);
        FT_Done_FreeType(library_);
        throw std::runtime_error("FreeType's cache cannot start");
    }
}

FaceStore::~FaceStore() {
    FTC_Manager_Done(manager_);
    FT_Done_FreeType(library_);
}

const FaceSource& FaceStore::Source(const std::string& path, int index, const std::string& family) {
    std::unique_ptr<FaceSource>& source = sources_[{path, index}];
    if (!source)
        source = std::make_unique<FaceSource>(FaceSource{path, index, family});
    return *source;
}

unsigned FaceStore::GlyphIndex(const FaceSource& face, char32_t character) {
    return FTC_CMapCache_Lookup(cmaps_, IdOf(face), -1, character);
}

std::optional<DesignMetrics> FaceStore::Design(const FaceSource& source) {
    FT_Face face = nullptr;
    if (FTC_Manager_LookupFace(manager_, IdOf(source), &face) != 0 || face->units_per_EM == 0)
        return std::nullopt;
    DesignMetrics metrics;
    metrics.UnitsPerEm = face->units_per_EM;
    metrics.LineSpacing = face->height;
    metrics.UnderlinePosition = face->underline_position;
    metrics.UnderlineThickness = face->underline_thickness;
    SetVerticalMetrics(face, metrics);
    return metrics;
}

FT_Face FaceStore::SizedFace(const FaceSource& face, int ppem) {
    FTC_ScalerRec scaler{IdOf(face), 0, FT_UInt(ppem), 1, 0, 0};
    FT_Size size = nullptr;
    if (FTC_Manager_LookupSize(manager_, &scaler, &size) != 0)
        return nullptr;
    return size->face;
}

int FaceStore::Advance(const GlyphRef& glyph, int ppem) {
    if (glyph.Face == nullptr)
        return 0;
    const GlyphKey key{glyph.Face, ppem, glyph.Index};
    if (const auto found = advances_.find(key); found != advances_.end())
        return found->second;
    FT_Face face = SizedFace(*glyph.Face, ppem);
    FT_Fixed advance = 0;
    if (face == nullptr || FT_Get_Advance(face, glyph.Index, FT_LOAD_NO_HINTING, &advance) != 0)
        advance = 0;
    if (advances_.size() >= MaxAdvances)
        advances_.clear();
    return advances_[key] = int((advance + 0x8000) >> 16);
}

GlyphBitmap FaceStore::Render(const GlyphRef& glyph, int ppem) {
    FT_Face face = glyph.Face != nullptr ? SizedFace(*glyph.Face, ppem) : nullptr;
    if (face == nullptr)
        return {};
    ++rasterisations_;
    // Light hinting snaps stems vertically only: crisp small text that keeps its designed shapes
    // and its unhinted advances, which are what measuring reports.
    const FT_Int32 flags = FT_LOAD_TARGET_LIGHT | (FT_IS_SCALABLE(face) ? FT_LOAD_NO_BITMAP : 0);
    if (FT_Load_Glyph(face, glyph.Index, flags) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return {};
    return CopyCoverage(face->glyph);
}

GlyphBitmap FaceStore::CopyCoverage(const FT_GlyphSlot slot) {
    GlyphBitmap glyph{slot->bitmap_left, slot->bitmap_top, 0, 0, {}};
    if (slot->bitmap.width == 0 || slot->bitmap.rows == 0)
        return glyph;
    // Converting also turns one-bit and colour bitmaps into 8-bit coverage rows.
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    if (FT_Bitmap_Convert(library_, &slot->bitmap, &gray, 1) == 0) {
        glyph.Width = int(gray.width);
        glyph.Height = int(gray.rows);
        const int levels = std::max(int(gray.num_grays) - 1, 1);
        glyph.Coverage.reserve(std::size_t(glyph.Width) * std::size_t(glyph.Height));
        for (int y = 0; y < glyph.Height; ++y) {
            const unsigned char* row = gray.buffer + std::ptrdiff_t(y) * gray.pitch;
            for (int x = 0; x < glyph.Width; ++x)
                glyph.Coverage.push_back(std::uint8_t(row[x] * 255 / levels));
        }
    }
    FT_Bitmap_Done(library_, &gray);
    return glyph;
}

} // namespace gdi
