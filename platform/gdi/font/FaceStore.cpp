/*
 * Turns a face, a glyph index and an em size into metrics, advances and coverage bitmaps through
 * FreeType's cache manager. Source hands out the FaceSource whose address is the cache's face ID,
 * and the manager calls OpenFace when a lookup needs a face that is not open. Advance and Render
 * both go through SizedFace and LoadFlags, so a glyph is measured with the hinting it is drawn
 * with. The manager owns the FT_Face pointers and may close them on a later lookup, so each method
 * looks its face up anew and copies its results out.
 */
#include "gdi/font/FaceStore.h"

#include FT_ADVANCES_H
#include FT_BITMAP_H
#include FT_LCD_FILTER_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace gdi {

namespace {

// FTC_FaceID is a plain void pointer, hence the cast; the cache compares only the address, and
// OpenFace reads the FaceSource back as const.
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
    // FreeType marks a missing OS/2 table with version 0xFFFF; win metrics that are both zero
    // would give a cell without height.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        metrics.Ascent = os2->usWinAscent;
        metrics.Descent = os2->usWinDescent;
        metrics.StrikeoutPosition = os2->yStrikeoutPosition;
        metrics.StrikeoutThickness = os2->yStrikeoutSize;
        return;
    }
    metrics.Ascent = face->ascender;
    // The hhea descender is negative below the baseline while Descent counts downwards, so -200
    // becomes 200.
    metrics.Descent = -face->descender;
    metrics.StrikeoutPosition = face->ascender / 3;
    metrics.StrikeoutThickness = face->underline_thickness;
}

// Rounds 26.6 fixed point to the nearest pixel, halves upwards: 96 is 1.5 pixels, and (96 + 32) >>
// 6 gives 2.
int RoundedPixels(FT_Pos value) {
    return int((value + 32) >> 6);
}

// A bitmap-only face's strike nearest to `ppem`, the larger of two as near.
const FT_Bitmap_Size& NearestStrike(FT_Face face, int ppem) {
    // Needs at least one strike, which SizedFace makes sure of with HasStrikesOnly. For a `ppem`
    // of 14 and strikes of 12 and 16, both are 2 away and 16 wins.
    const FT_Bitmap_Size* nearest = &face->available_sizes[0];
    for (int i = 1; i < face->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size& strike = face->available_sizes[i];
        const int distance = std::abs(RoundedPixels(strike.y_ppem) - ppem);
        const int best = std::abs(RoundedPixels(nearest->y_ppem) - ppem);
        if (distance < best || (distance == best && strike.y_ppem > nearest->y_ppem))
            nearest = &strike;
    }
    return *nearest;
}

bool HasStrikesOnly(FT_Face face) {
    return !FT_IS_SCALABLE(face) && face->num_fixed_sizes > 0;
}

// The load flags for the settings, as Cairo chooses them: no hinting; bi-level hinting; light
// hinting for the slight style; full hinting for the subpixel layout when the style is full;
// FreeType's normal hinting otherwise.
FT_Int32 LoadFlags(const RenderSettings& settings, FT_Face face) {
    FT_Int32 flags = FT_LOAD_DEFAULT;
    // Bitmaps are refused only where an outline can take their place; a face with strikes only
    // would have nothing left to load.
    if (FT_IS_SCALABLE(face) && !settings.EmbeddedBitmaps)
        flags |= FT_LOAD_NO_BITMAP;
    if (settings.Autohint)
        flags |= FT_LOAD_FORCE_AUTOHINT;
    // Tested before Antialias, so bi-level text without hinting leaves here, and RenderMode still
    // renders it in one bit.
    if (settings.Hinting == HintStyle::None)
        return flags | FT_LOAD_NO_HINTING;
    if (!settings.Antialias)
        return flags | FT_LOAD_TARGET_MONO;
    if (settings.Hinting == HintStyle::Slight)
        return flags | FT_LOAD_TARGET_LIGHT;
    if (settings.Hinting == HintStyle::Full && settings.IsSubpixel())
        return flags |
               (settings.Subpixels == SubpixelOrder::Rgb || settings.Subpixels == SubpixelOrder::Bgr
                    ? FT_LOAD_TARGET_LCD
                    : FT_LOAD_TARGET_LCD_V);
    return flags | FT_LOAD_TARGET_NORMAL;
}

// Chosen apart from the load target: subpixel text with slight hinting loads with the light target
// but still renders as LCD.
FT_Render_Mode RenderMode(const RenderSettings& settings) {
    if (!settings.Antialias)
        return FT_RENDER_MODE_MONO;
    switch (settings.Subpixels) {
    case SubpixelOrder::None:
        return FT_RENDER_MODE_NORMAL;
    case SubpixelOrder::Rgb:
    case SubpixelOrder::Bgr:
        return FT_RENDER_MODE_LCD;
    case SubpixelOrder::VerticalRgb:
    case SubpixelOrder::VerticalBgr:
        break;
    }
    return FT_RENDER_MODE_LCD_V;
}

FT_LcdFilter FreeTypeFilter(LcdFilter filter) {
    switch (filter) {
    case LcdFilter::None:
        return FT_LCD_FILTER_NONE;
    case LcdFilter::Default:
        return FT_LCD_FILTER_DEFAULT;
    case LcdFilter::Light:
        return FT_LCD_FILTER_LIGHT;
    case LcdFilter::Legacy:
        break;
    }
    return FT_LCD_FILTER_LEGACY;
}

// A subpixel bitmap's three samples per pixel (across for LCD, down for LCD_V) as red, green and
// blue coverage, swapped where the screen orders its parts blue first.
GlyphBitmap CopySubpixels(const FT_GlyphSlot slot, SubpixelOrder order) {
    const FT_Bitmap& bitmap = slot->bitmap;
    const bool vertical = bitmap.pixel_mode == FT_PIXEL_MODE_LCD_V;
    const bool blueFirst = order == SubpixelOrder::Bgr || order == SubpixelOrder::VerticalBgr;
    // FreeType counts samples, not pixels, along the subpixel direction: an LCD bitmap 12 samples
    // wide is 4 pixels wide, and an LCD_V one of 12 rows is 4 pixels high.
    GlyphBitmap glyph{slot->bitmap_left,
                      slot->bitmap_top,
                      int(vertical ? bitmap.width : bitmap.width / 3),
                      int(vertical ? bitmap.rows / 3 : bitmap.rows),
                      true,
                      {}};
    glyph.Coverage.reserve(std::size_t(glyph.Width) * std::size_t(glyph.Height) * 3);
    for (int y = 0; y < glyph.Height; ++y)
        for (int x = 0; x < glyph.Width; ++x)
            for (int channel = 0; channel < 3; ++channel) {
                // Red is channel 0. For x = 2 in an LCD row, red comes from column 6 and blue from
                // column 8; with blue first, red comes from column 8 and blue from column 6.
                const int sample = blueFirst ? 2 - channel : channel;
                const int row = vertical ? 3 * y + sample : y;
                const int column = vertical ? x : 3 * x + sample;
                glyph.Coverage.push_back(
                    bitmap.buffer[std::ptrdiff_t(row) * bitmap.pitch + column]);
            }
    return glyph;
}

} // namespace

FaceStore::FaceStore() {
    if (FT_Init_FreeType(&library_) != 0)
        throw std::runtime_error("FreeType cannot start");
    // The 0 takes FreeType's default limit on the cache's bytes. The character map cache belongs
    // to the manager and is released with it.
    if (FTC_Manager_New(library_, MaxFaces, MaxSizes, 0, OpenFace, nullptr, &manager_) != 0 ||
        FTC_CMapCache_New(manager_, &cmaps_) != 0) {
        // The destructor does not run when a constructor throws, so what was opened is released
        // here.
        FTC_Manager_Done(manager_);
        FT_Done_FreeType(library_);
        throw std::runtime_error("FreeType's cache cannot start");
    }
}

FaceStore::~FaceStore() {
    // The manager goes first, because the faces and sizes it closes still need the library.
    FTC_Manager_Done(manager_);
    FT_Done_FreeType(library_);
}

const FaceSource& FaceStore::Source(const std::string& path, int index, const std::string& family) {
    // A new key starts with a null pointer, filled below. Each FaceSource lives on the heap and is
    // kept until the store goes, so its address stays valid as the map grows. The path and index
    // alone make the key: the family given first stays.
    std::unique_ptr<FaceSource>& source = sources_[{path, index}];
    if (!source)
        source = std::make_unique<FaceSource>(FaceSource{path, index, family});
    return *source;
}

unsigned FaceStore::GlyphIndex(const FaceSource& face, char32_t character) {
    // A negative map index means the charmap FreeType selected when it opened the face.
    return FTC_CMapCache_Lookup(cmaps_, IdOf(face), -1, character);
}

std::optional<DesignMetrics> FaceStore::Design(const FaceSource& source, int ppem) {
    FT_Face face = nullptr;
    if (FTC_Manager_LookupFace(manager_, IdOf(source), &face) != 0)
        return std::nullopt;
    if (HasStrikesOnly(face)) {
        FT_Face sized = SizedFace(source, ppem);
        if (sized == nullptr)
            return std::nullopt;
        // The strike's own metrics in pixels; such faces carry no design units to scale.
        const FT_Size_Metrics& strike = sized->size->metrics;
        const int ascent = RoundedPixels(strike.ascender);
        const int descent = RoundedPixels(-strike.descender);
        // With an ascent of 12 and a descent of 3, the underline's centre is at -(3 + 1) / 2 = -2
        // and the strike-out at 12 / 3 = 4, each one pixel thick.
        return DesignMetrics{
            strike.y_ppem, ascent, descent, RoundedPixels(strike.height), -(descent + 1) / 2, 1,
            ascent / 3,    1,      true};
    }
    // An em of zero units gives the metrics no scale, so the face is answered like one that cannot
    // be opened.
    if (face->units_per_EM == 0)
        return std::nullopt;
    DesignMetrics metrics;
    metrics.UnitsPerEm = face->units_per_EM;
    metrics.LineSpacing = face->height;
    metrics.UnderlinePosition = face->underline_position;
    metrics.UnderlineThickness = face->underline_thickness;
    SetVerticalMetrics(face, metrics);
    return metrics;
}

FT_Face FaceStore::SizedFace(const FaceSource& source, int ppem) {
    // The 1 says that sizes are in whole pixels, which leaves the two resolutions unused; a width
    // of 0 means the same as the height.
    FTC_ScalerRec scaler{IdOf(source), 0, FT_UInt(ppem), 1, 0, 0};
    FT_Face face = nullptr;
    if (FTC_Manager_LookupFace(manager_, scaler.face_id, &face) != 0)
        return nullptr;
    // FreeType sizes such a face only to a strike it has, so the request is replaced by the
    // nearest strike's own size.
    if (HasStrikesOnly(face)) {
        const FT_Bitmap_Size& strike = NearestStrike(face, ppem);
        scaler.width = FT_UInt(RoundedPixels(strike.x_ppem));
        scaler.height = FT_UInt(RoundedPixels(strike.y_ppem));
    }
    FT_Size size = nullptr;
    if (FTC_Manager_LookupSize(manager_, &scaler, &size) != 0)
        return nullptr;
    // The lookup has made this size the active one on its face, so the caller can load glyphs at
    // once.
    return size->face;
}

int FaceStore::Advance(const GlyphRef& glyph, int ppem, const RenderSettings& settings) {
    if (glyph.Face == nullptr)
        return 0;
    const GlyphKey key{glyph.Face, glyph.Index, std::uint16_t(ppem), settings.Bits()};
    if (const auto found = advances_.find(key); found != advances_.end())
        return found->second;
    FT_Face face = SizedFace(*glyph.Face, ppem);
    // Both ways of measuring end in 16.16 fixed point. A strike's advance comes in 26.6 and is
    // shifted by 10: 512, which is 8 pixels, becomes 524288, which is 8 << 16.
    FT_Fixed advance = 0;
    if (face == nullptr)
        advance = 0;
    else if (HasStrikesOnly(face))
        // A strike's advance is that of its bitmap.
        advance = FT_Load_Glyph(face, glyph.Index, LoadFlags(settings, face)) == 0
                      ? FT_Fixed(face->glyph->advance.x) << 10
                      : 0;
    else if (FT_Get_Advance(face, glyph.Index, LoadFlags(settings, face), &advance) != 0)
        advance = 0;
    // Failures are kept as 0 like any other width, so they are not tried again until the table is
    // emptied.
    if (advances_.size() >= MaxAdvances)
        advances_.clear();
    // Rounds 16.16 to whole pixels: 9.5 is 0x98000, adding 0x8000 gives 0xA0000, and the shift
    // leaves 10.
    return advances_[key] = int((advance + 0x8000) >> 16);
}

void FaceStore::UseLcdFilter(LcdFilter filter) {
    // The filter is a setting of the whole library, not of a face, so Render asks for its own
    // before each subpixel glyph. `lcdFilter_` starts empty, so the first request always reaches
    // FreeType.
    if (lcdFilter_ == filter)
        return;
    // FreeType built without the filters renders its own way and says so; that is fine too.
    FT_Library_SetLcdFilter(library_, FreeTypeFilter(filter));
    lcdFilter_ = filter;
}

GlyphBitmap FaceStore::Render(const GlyphRef& glyph, int ppem, const RenderSettings& settings) {
    FT_Face face = glyph.Face != nullptr ? SizedFace(*glyph.Face, ppem) : nullptr;
    if (face == nullptr)
        return {};
    // Counts attempts: a glyph that then fails to load is included, one whose face cannot be
    // opened is not.
    ++rasterisations_;
    if (settings.IsSubpixel())
        UseLcdFilter(settings.Filter);
    if (FT_Load_Glyph(face, glyph.Index, LoadFlags(settings, face)) != 0 ||
        FT_Render_Glyph(face->glyph, RenderMode(settings)) != 0)
        return {};
    // The bitmap's own format decides, not the settings: a glyph loaded from an embedded bitmap
    // keeps its format even when LCD rendering was asked for.
    const unsigned char mode = face->glyph->bitmap.pixel_mode;
    if (mode == FT_PIXEL_MODE_LCD || mode == FT_PIXEL_MODE_LCD_V)
        return CopySubpixels(face->glyph, settings.Subpixels);
    return CopyCoverage(face->glyph);
}

GlyphBitmap FaceStore::CopyCoverage(const FT_GlyphSlot slot) {
    GlyphBitmap glyph{slot->bitmap_left, slot->bitmap_top, 0, 0, false, {}};
    // A glyph without ink, such as a space, keeps its bearings and has no coverage.
    if (slot->bitmap.width == 0 || slot->bitmap.rows == 0)
        return glyph;
    // Converting also turns one-bit and colour bitmaps into 8-bit coverage rows.
    FT_Bitmap gray;
    FT_Bitmap_Init(&gray);
    if (FT_Bitmap_Convert(library_, &slot->bitmap, &gray, 1) == 0) {
        glyph.Width = int(gray.width);
        glyph.Height = int(gray.rows);
        // The highest sample is one below the number of levels. A one-bit bitmap converts to two
        // levels, so ink is 1 * 255 / 1 = 255; with four levels, sample 2 gives 2 * 255 / 3 = 170.
        // The lower bound of 1 prevents a division by zero.
        const int levels = std::max(int(gray.num_grays) - 1, 1);
        glyph.Coverage.reserve(std::size_t(glyph.Width) * std::size_t(glyph.Height));
        for (int y = 0; y < glyph.Height; ++y) {
            const unsigned char* row = gray.buffer + std::ptrdiff_t(y) * gray.pitch;
            for (int x = 0; x < glyph.Width; ++x)
                glyph.Coverage.push_back(std::uint8_t(row[x] * 255 / levels));
        }
    }
    // `gray` was initialised before the conversion, so it can be released whether or not that
    // succeeded.
    FT_Bitmap_Done(library_, &gray);
    return glyph;
}

} // namespace gdi
