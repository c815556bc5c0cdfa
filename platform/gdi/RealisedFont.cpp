/*
 * Turns a font request into pixel metrics and then answers for advances, widths and rendered
 * glyphs one UTF-16 unit at a time. The constructor settles the em size from the primary face;
 * from then on Advance and Glyph go through Resolve, whose memo keeps a unit's face, glyph index,
 * advance and settings. Both read the same record, so measuring and drawing agree. The chain, face
 * store and glyph cache are borrowed and must outlive the font.
 */
#include "gdi/RealisedFont.h"

#include "gdi/font/FaceChain.h"
#include "gdi/font/FaceStore.h"
#include "gdi/font/GlyphCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace gdi {

namespace {

constexpr int MaxEm = 2048;
constexpr int DefaultCellHeight = 16;

// Proportions that give a sensible cell when there is no face at all.
constexpr DesignMetrics NoFaceDesign{1000, 800, 200, 1000, -100, 50, 250, 50};

// Rounds to the nearest pixel; when ppem equals UnitsPerEm the units come out unchanged, which
// MetricsFor relies on for a strike.
int Scale(int units, int ppem, const DesignMetrics& design) {
    return int(std::lround(double(units) * ppem / design.UnitsPerEm));
}

int CellHeightAt(const DesignMetrics& design, int ppem) {
    return Scale(design.Ascent, ppem, design) + Scale(design.Descent, ppem, design);
}

// The largest em whose cell is not taller than `cell`; the cell grows with the em.
int EmForCellHeight(const DesignMetrics& design, int cell) {
    const int designCell = design.Ascent + design.Descent;
    if (designCell <= 0)
        return cell;
    // Only an estimate, since ascent and descent are rounded separately. With 1000 units per em,
    // ascent 900, descent 300 and cell 18 it gives 15, whose cell is 14 + 5 = 19; the loops settle
    // on 14, with 13 + 4 = 17.
    int ppem = std::clamp(int(std::int64_t(cell) * design.UnitsPerEm / designCell), 1, MaxEm);
    while (ppem > 1 && CellHeightAt(design, ppem) > cell)
        --ppem;
    while (ppem < MaxEm && CellHeightAt(design, ppem + 1) <= cell)
        ++ppem;
    return ppem;
}

int EmFor(int height, const DesignMetrics& design) {
    // Negated in 64 bits, because the lowest int has no positive counterpart.
    if (height < 0)
        return int(std::min<std::int64_t>(-std::int64_t(height), MaxEm));
    return EmForCellHeight(design, std::min(height == 0 ? DefaultCellHeight : height, 2 * MaxEm));
}

void SetLines(const DesignMetrics& design, FontMetrics& metrics) {
    const int em = metrics.EmHeight;
    metrics.UnderlineThickness = std::max(1, Scale(design.UnderlineThickness, em, design));
    // The design position is negative below the baseline; here it becomes a distance downwards,
    // less half the thickness to get from the line's middle to its top. A position of -100 in 1000
    // units at em 20, with a thickness of 1, gives 2.
    const int underline =
        Scale(-design.UnderlinePosition, em, design) - metrics.UnderlineThickness / 2;
    // Both lines stay inside the cell, so they never draw outside what measuring reports.
    metrics.UnderlinePosition =
        std::clamp(underline, 0, std::max(0, metrics.Descent - metrics.UnderlineThickness));
    metrics.StrikeoutThickness = std::max(1, Scale(design.StrikeoutThickness, em, design));
    // The position counts upwards to the line's top, so a minimum of one thickness keeps the line
    // from dipping below the baseline.
    metrics.StrikeoutPosition =
        std::clamp(Scale(design.StrikeoutPosition, em, design), metrics.StrikeoutThickness,
                   std::max(metrics.StrikeoutThickness, metrics.Ascent));
}

// The em a request asks for before a face is known: a cell height stands in for its em, which is
// close enough to pick a bitmap strike by.
int EmAskedFor(int height) {
    if (height < 0)
        return int(std::min<std::int64_t>(-std::int64_t(height), MaxEm));
    return std::min(height == 0 ? DefaultCellHeight : height, MaxEm);
}

FontMetrics MetricsFor(int height, const DesignMetrics& design) {
    FontMetrics metrics;
    metrics.EmHeight = design.Strike ? design.UnitsPerEm : std::max(1, EmFor(height, design));
    metrics.Ascent = Scale(design.Ascent, metrics.EmHeight, design);
    metrics.Descent = Scale(design.Descent, metrics.EmHeight, design);
    metrics.Height = metrics.Ascent + metrics.Descent;
    metrics.InternalLeading = metrics.Height - metrics.EmHeight;
    metrics.ExternalLeading =
        std::max(0, Scale(design.LineSpacing, metrics.EmHeight, design) - metrics.Height);
    // Needs the em, ascent and descent set above.
    SetLines(design, metrics);
    return metrics;
}

} // namespace

RealisedFont::RealisedFont(const LogFont& request, FaceChain& chain, FaceStore& faces,
                           GlyphCache& glyphs)
    : request_(request), chain_(&chain), faces_(&faces), glyphs_(&glyphs) {
    std::optional<DesignMetrics> design;
    if (chain.Primary() != nullptr)
        design = faces.Design(*chain.Primary(), EmAskedFor(request.Height));
    metrics_ = MetricsFor(request.Height, design.value_or(NoFaceDesign));
}

std::string RealisedFont::FamilyName() const {
    return chain_->Primary() != nullptr ? chain_->Primary()->Family : std::string();
}

const RealisedFont::ResolvedUnit& RealisedFont::Resolve(char16_t unit) const {
    // Units with the same remainder displace one another, so the reference holds only until
    // another unit is resolved.
    ResolvedUnit& slot = memo_[unit % MemoSize];
    if (!slot.Known || slot.Unit != unit)
        slot = LookUp(unit);
    return slot;
}

RealisedFont::ResolvedUnit RealisedFont::LookUp(char16_t unit) const {
    const GlyphRef glyph = chain_->Resolve(unit);
    const RenderSettings settings = chain_->Settings(glyph.Face, metrics_.EmHeight);
    return {glyph.Face, glyph.Index, faces_->Advance(glyph, metrics_.EmHeight, settings),
            unit,       true,        settings.Bits()};
}

int RealisedFont::Advance(char16_t unit) const {
    return Resolve(unit).Advance;
}

int RealisedFont::TextWidth(std::u16string_view text) const {
    int width = 0;
    for (const char16_t unit : text)
        width += Advance(unit);
    return width;
}

bool RealisedFont::HasGlyph(char16_t unit) const {
    // Index 0 is the missing-glyph slot of a font.
    return chain_->Resolve(unit).Index != 0;
}

std::string RealisedFont::FamilyFor(char16_t unit) const {
    const GlyphRef glyph = chain_->Resolve(unit);
    return glyph.Face != nullptr ? glyph.Face->Family : std::string();
}

const GlyphBitmap& RealisedFont::Glyph(char16_t unit) const {
    const ResolvedUnit& resolved = Resolve(unit);
    // The em and the packed settings belong to the key because the same glyph can render
    // differently under others; realised fonts that agree on them share the bitmap.
    const GlyphKey key{resolved.Face, resolved.Index, std::uint16_t(metrics_.EmHeight),
                       resolved.Settings};
    if (const GlyphBitmap* cached = glyphs_->Find(key))
        return *cached;
    return glyphs_->Insert(key, faces_->Render({resolved.Face, resolved.Index}, metrics_.EmHeight,
                                               RenderSettings::FromBits(resolved.Settings)));
}

} // namespace gdi
