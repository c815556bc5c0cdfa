#pragma once

#include "gdi/GlyphBitmap.h"
#include "gdi/Objects.h"
#include "gdi/font/FaceSource.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gdi {

class FaceChain;
class FaceStore;
class GlyphCache;

// A realised font's cell metrics in pixels. The cell is what measuring reports and what opaque
// text fills: Height = Ascent + Descent.
struct FontMetrics {
    int EmHeight = 0;
    int Ascent = 0;
    int Descent = 0;
    int Height = 0;
    int InternalLeading = 0;   // Height - EmHeight
    int ExternalLeading = 0;   // extra line gap the face asks for; never part of a cell
    int UnderlinePosition = 0; // top row of the underline, in pixels below the baseline row
    int UnderlineThickness = 0;
    int StrikeoutPosition = 0; // top row of the strike-out, in pixels above the baseline
    int StrikeoutThickness = 0;
};

// A font description bound to faces at one em size. Each UTF-16 code unit is one glyph: from
// the matched face when it has one, else from the first fallback face that has it, at the same
// em size and on the same baseline, else the matched face's missing-glyph shape. Each face
// renders with the settings fontconfig gives it at this size, and its advances are the ones
// those settings load. Measuring only reads metrics; glyphs are rendered on first use and kept
// in the font system's glyph cache. A matched face with bitmap strikes only realises at the em of
// its strike nearest to the request. Made and owned by a FontSystem.
class RealisedFont {
public:
    RealisedFont(const LogFont& request, FaceChain& chain, FaceStore& faces, GlyphCache& glyphs);
    RealisedFont(const RealisedFont&) = delete;
    RealisedFont& operator=(const RealisedFont&) = delete;

    const LogFont& Request() const { return request_; }
    const FontMetrics& Metrics() const { return metrics_; }
    // The family of the matched face; empty when there are no fonts.
    std::string FamilyName() const;

    int Advance(char16_t unit) const;
    int TextWidth(std::u16string_view text) const;
    // False when `unit` is drawn as the missing-glyph shape.
    bool HasGlyph(char16_t unit) const;
    // The family of the face that draws `unit`.
    std::string FamilyFor(char16_t unit) const;
    // The rendered glyph for `unit`; valid until the next call.
    const GlyphBitmap& Glyph(char16_t unit) const;

private:
    // What a code unit was last resolved to at this font's size. Drawing one unit asks for its
    // advance and glyph several times; the memo spares the character-map and advance lookups.
    struct ResolvedUnit {
        const FaceSource* Face = nullptr;
        unsigned Index = 0;
        int Advance = 0;
        char16_t Unit = 0;
        bool Known = false;
        std::uint16_t Settings = 0; // as RenderSettings::Bits()
    };
    static constexpr std::size_t MemoSize = 64;

    // The memo's entry for `unit`, looked up afresh on a miss; the hit stays small enough to
    // inline where drawing asks.
    const ResolvedUnit& Resolve(char16_t unit) const;
    ResolvedUnit LookUp(char16_t unit) const;

    LogFont request_;
    FaceChain* chain_;
    FaceStore* faces_;
    GlyphCache* glyphs_;
    FontMetrics metrics_;
    mutable std::array<ResolvedUnit, MemoSize> memo_{};
};

} // namespace gdi
