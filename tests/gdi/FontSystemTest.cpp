/*
 * Checks font matching, metrics, fallback and caching through the metrics, advances, pixels and
 * counters that a font system yields. A ScopedFontSystem, pinned to listed font files or loaded
 * from the system's configuration, becomes the current system, and device contexts draw with
 * whichever is current, so its holder has to outlive the drawing. Requests by face name and height
 * are realised into fonts, whose single code units are drawn on small white surfaces and compared
 * pixel by pixel. The statistics show what was rendered or realised anew and what was reused.
 * Tests that need a particular font file skip when it is not installed.
 */
#include "TestFonts.h"
#include "gdi/FontSubstitute.h"
#include "gdi/Gdi.h"
#include "gdi/RealisedFont.h"
#include "support/SampleText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace gdi {
namespace {

using test::DejaVuSans;
using test::NotoSansCjk;

constexpr COLORREF White = RGB(255, 255, 255);

// The sign of the height selects its meaning: negative asks for an em size, positive for a cell to
// fit into, and zero for the default size.
LogFont Font(const std::string& face, int height) {
    LogFont font;
    font.FaceName = face;
    font.Height = height;
    return font;
}

// What one code unit alone draws, black on white.
Surface Drawn(const RealisedFont& font, char16_t unit) {
    Surface surface(60, 40, White);
    DeviceContext dc(surface);
    // Only the request is passed on, and the context realises it in the current font system.
    // `font` must therefore come from that system, or the pixels would be another font's.
    dc.SelectFont(font.Request());
    dc.SetBkMode(TRANSPARENT);
    // The address of a single unit is not a terminated string, so the length of 1 has to be given.
    TextOutW(&dc, 10, 5, &unit, 1);
    return surface;
}

// The loops follow the size of `a` and do not compare sizes, so `b` has to be at least as large.
bool SamePixels(const Surface& a, const Surface& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

// The blank surface has the 60 by 40 size that Drawn uses, so this is meant for Drawn's results
// and not for larger surfaces.
bool HasInk(const Surface& surface) {
    return !SamePixels(surface, Surface(60, 40, White));
}

// The conversion to double keeps the fraction that integer division would drop, and lround then
// rounds halves away from zero.
int DejaVuScaled(int units, int em) {
    return int(std::lround(double(units) * em / test::DejaVuUnitsPerEm));
}

// Ascent and descent are rounded apart and then added, which can differ from rounding their sum:
// 15.4 and 4.4 give 15 + 4 = 19, though 19.8 would round to 20.
int DejaVuCell(int em) {
    return DejaVuScaled(test::DejaVuWinAscent, em) + DejaVuScaled(test::DejaVuWinDescent, em);
}

// Gives each test its own font system holding DejaVu Sans alone. The counters and the glyph cache
// thus start afresh, which the exact counts in the tests rely on.
class PinnedFontTest : public testing::Test {
protected:
    void SetUp() override {
        if (!test::Installed(DejaVuSans))
            GTEST_SKIP() << DejaVuSans << " is not installed";
        fonts_ = test::PinFonts({DejaVuSans});
    }

    FontSystem& System() const { return fonts_->System(); }

    std::unique_ptr<ScopedFontSystem> fonts_;
};

TEST_F(PinnedFontTest, EmHeightGivesTheWinAscentAndDescentCell) {
    for (int em = 6; em <= 60; ++em) {
        const FontMetrics& metrics = System().Realise(Font("DejaVu Sans", -em)).Metrics();
        EXPECT_EQ(metrics.EmHeight, em);
        EXPECT_EQ(metrics.Ascent, DejaVuScaled(test::DejaVuWinAscent, em)) << em;
        EXPECT_EQ(metrics.Descent, DejaVuScaled(test::DejaVuWinDescent, em)) << em;
        EXPECT_EQ(metrics.Height, metrics.Ascent + metrics.Descent);
        // The leading inside the cell is what the cell has beyond the em, so it follows from the
        // two heights and is not rounded separately.
        EXPECT_EQ(metrics.InternalLeading, metrics.Height - em);
    }
}

TEST_F(PinnedFontTest, CellHeightPicksTheLargestEmThatFits) {
    for (int cell = 4; cell <= 60; ++cell) {
        const FontMetrics& metrics = System().Realise(Font("DejaVu Sans", cell)).Metrics();
        EXPECT_EQ(metrics.Height, DejaVuCell(metrics.EmHeight));
        EXPECT_LE(metrics.Height, cell);
        // Together with the line above this pins the choice down: the chosen em fits the cell and
        // the next one up no longer does.
        EXPECT_GT(DejaVuCell(metrics.EmHeight + 1), cell) << cell;
    }
    // Height 0 stands for a cell of 16 pixels, not an em of 16, so the em it gives is the one a
    // positive 16 gives.
    const FontMetrics& byDefault = System().Realise(Font("DejaVu Sans", 0)).Metrics();
    EXPECT_EQ(byDefault.EmHeight, System().Realise(Font("DejaVu Sans", 16)).Metrics().EmHeight);
}

TEST_F(PinnedFontTest, SelectingTheSameFontAgainRealisesOnce) {
    Surface surface(10, 10, White);
    DeviceContext first(surface);
    DeviceContext second(surface);
    first.SelectFont(Font("DejaVu Sans", -17));
    second.SelectFont(Font("DejaVu Sans", -17));
    // Compares addresses, not contents: both contexts must hold the very same realised font,
    // shared through the font system.
    EXPECT_EQ(&first.Font(), &second.Font());
    EXPECT_EQ(System().Statistics().Realisations, 1u);
    second.SelectFont(Font("DejaVu Sans", -18));
    // Called for its effect: it makes sure that size 18 has been realised before the context goes
    // back to 17, whichever of the two calls does the work.
    second.Font();
    second.SelectFont(Font("DejaVu Sans", -17));
    EXPECT_EQ(&first.Font(), &second.Font());
    // Two sizes, two realisations: going back to 17 finds the font that was kept.
    EXPECT_EQ(System().Statistics().Realisations, 2u);
}

TEST_F(PinnedFontTest, MeasuringNeverRasterisesAndDrawingAgainHitsTheCache) {
    Surface surface(200, 30, White);
    DeviceContext dc(surface);
    dc.SelectFont(Font("DejaVu Sans", -17));
    RECT rect{};
    DrawTextW(&dc, u"Measured only", -1, &rect, 0xC20);
    EXPECT_EQ(System().Statistics().Rasterisations, 0u);
    TextOutW(&dc, 0, 0, u"abcab", 5);
    // One rendering for each different glyph, a, b and c; the second a and b are already cached.
    EXPECT_EQ(System().Statistics().Rasterisations, 3u);
    const std::size_t bytes = System().Statistics().GlyphCacheBytes;
    EXPECT_GT(bytes, 0u);
    TextOutW(&dc, 0, 0, u"cba", 3);
    // The order of the letters plays no part, since glyphs are cached one by one and not as
    // strings. The byte count stays put for the same reason.
    EXPECT_EQ(System().Statistics().Rasterisations, 3u);
    EXPECT_EQ(System().Statistics().GlyphCacheBytes, bytes);
}

TEST_F(PinnedFontTest, GlyphCacheStaysWithinItsLimit) {
    EXPECT_EQ(System().Statistics().GlyphCacheLimit, FontSystem::DefaultGlyphCacheLimit);
    // 16384 bytes, small enough that the large glyphs below push one another out.
    constexpr std::size_t limit = 16 * 1024;
    System().SetGlyphCacheLimit(limit);
    Surface surface(100, 100, White);
    DeviceContext dc(surface);
    for (int em : {20, 40, 60}) {
        dc.SelectFont(Font("DejaVu Sans", -em));
        for (char16_t unit = u'!'; unit <= u'~'; ++unit) {
            TextOutW(&dc, 0, 0, &unit, 1);
            // Checked after each single glyph, so the cache may not exceed the limit even briefly
            // between two drawings.
            EXPECT_LE(System().Statistics().GlyphCacheBytes, limit);
        }
    }
    // Dropped glyphs are rendered again, the same as before.
    const std::size_t rendered = System().Statistics().Rasterisations;
    // Three sizes of 94 characters need at least 282 renderings. It is a lower bound, because a
    // dropped glyph that is needed again counts once more.
    EXPECT_GE(rendered, 3u * 94u);
    const Surface again = Drawn(dc.Font(), u'!');
    // The context still holds the 60-pixel font, whose '!' was drawn first and then displaced by
    // the 93 that followed. Exactly one more rendering shows that it really had been dropped.
    EXPECT_EQ(System().Statistics().Rasterisations, rendered + 1);
    EXPECT_TRUE(SamePixels(again, Drawn(dc.Font(), u'!')));
}

TEST_F(PinnedFontTest, LoneSurrogatesAndNoncharactersDrawTheMissingGlyph) {
    const RealisedFont& font = System().Realise(Font("DejaVu Sans", -17));
    // U+FFFF is a noncharacter that no font maps, which makes its drawing the reference for the
    // missing glyph.
    const Surface missing = Drawn(font, u'\xFFFF');
    // The reference must be visible; otherwise the comparisons below could pass by matching one
    // blank surface with another.
    EXPECT_TRUE(HasInk(missing));
    EXPECT_GT(font.Advance(u'\xFFFF'), 0);
    // The first and the last surrogate, then the two halves of a valid pair, each on its own.
    for (const char16_t unit : {u'\xD800', u'\xDFFF', u'\xD83D', u'\xDE00'}) {
        EXPECT_FALSE(font.HasGlyph(unit));
        EXPECT_EQ(font.Advance(unit), font.Advance(u'\xFFFF'));
        EXPECT_TRUE(SamePixels(Drawn(font, unit), missing));
    }
    // A surrogate pair is two code units and so two missing glyphs.
    EXPECT_EQ(font.TextWidth(u"\xD83D\xDE00"), 2 * font.Advance(u'\xFFFF'));
    EXPECT_TRUE(font.HasGlyph(u'A'));
}

TEST_F(PinnedFontTest, SwitchingFontSystemsRealisesAgain) {
    Surface surface(10, 10, White);
    DeviceContext dc(surface);
    dc.SelectFont(Font("DejaVu Sans", -17));
    EXPECT_EQ(dc.Font().FamilyName(), "DejaVu Sans");
    {
        const auto none = test::PinFonts({});
        // The context was given no new font here. It notices that the current system has changed
        // and realises its request there, where no face exists and the family name is empty.
        EXPECT_EQ(dc.Font().FamilyName(), "");
    }
    // Leaving the block makes the fixture's system current again, and the same selection resolves
    // to its face once more.
    EXPECT_EQ(dc.Font().FamilyName(), "DejaVu Sans");
}

TEST(FontSystemTest, NoFontsAtAllMeasureAndDrawNothing) {
    const auto none = test::PinFonts({});
    Surface surface(80, 30, White);
    DeviceContext dc(surface);
    // One height of each kind: an em, a cell and the default.
    for (const int height : {-17, 20, 0}) {
        dc.SelectFont(Font("Tahoma", height));
        const FontMetrics& metrics = dc.Font().Metrics();
        // Even without a face the metrics have to stay usable for layout, with a positive em and a
        // cell at least as high.
        EXPECT_GE(metrics.Height, metrics.EmHeight);
        EXPECT_GT(metrics.EmHeight, 0);
        // An empty rectangle away from the origin: as the text has no width, the right edge stays
        // at 3, while the bottom moves to 4 plus the line height.
        RECT rect{3, 4, 3, 4};
        EXPECT_EQ(DrawTextW(&dc, u"Hello \x5929\xD800", -1, &rect, 0xC20), metrics.Height);
        EXPECT_EQ(rect, (RECT{3, 4, 3, 4 + metrics.Height}));
        EXPECT_TRUE(TextOutW(&dc, 0, 0, u"Hi\x5929", 3));
        RECT caption{0, 0, 80, 30};
        EXPECT_EQ(DrawTextW(&dc, u"&OK", -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE),
                  metrics.Height);
    }
    // Compared once, after the drawing at all three heights, so a stray pixel from any of them
    // would show.
    EXPECT_TRUE(SamePixels(surface, Surface(80, 30, White)));
}

TEST(FontSystemTest, UnreadableFontFileIsRefused) {
    EXPECT_THROW(FontSystem::FromFiles({"/nonexistent/font.ttf"}), std::runtime_error);
}

TEST(FontSystemTest, SubstitutionTableNamesTheShellFaces) {
    EXPECT_EQ(FontSubstitute("MS Shell Dlg 2"), "Tahoma");
    // Lookup ignores case, but it takes the whole name: the variant ending in 22 further down
    // finds nothing, although it begins with a known name.
    EXPECT_EQ(FontSubstitute("ms shell dlg 2"), "Tahoma");
    EXPECT_EQ(FontSubstitute("MS Shell Dlg"), "MS Sans Serif");
    EXPECT_EQ(FontSubstitute("Tahoma"), std::nullopt);
    EXPECT_EQ(FontSubstitute("MS Shell Dlg 22"), std::nullopt);

    // Nothing is pinned here, so which family answers depends on the machine. Only the agreement
    // of the two requests is checked.
    FontSystem& system = FontSystem::Current();
    EXPECT_EQ(system.Realise(Font("MS Shell Dlg 2", -17)).FamilyName(),
              system.Realise(Font("Tahoma", -17)).FamilyName());
}

TEST(FontSystemTest, BitmapOnlyFaceDrawsWithItsNearestStrike) {
    if (!test::Installed(test::TerminusBitmap))
        GTEST_SKIP() << test::TerminusBitmap << " is not installed";
    const auto fonts = test::PinFonts({test::TerminusBitmap});
    // 17 pixels lies between the 16 and 18 pixel strikes; a cell height of 14 is the 14 strike's.
    struct StrikeCase {
        // As in any request, negative for an em and positive for a cell.
        int Height;
        int Strike;
        int Advance; // every glyph's: the face is fixed-width
    };
    // 17 is equally far from 16 and 18, and the larger strike is expected. A request for 40 gets
    // the 32 strike at its own size, not enlarged.
    for (const StrikeCase& strikeCase : {StrikeCase{-17, 18, 10}, StrikeCase{-12, 12, 6},
                                         StrikeCase{14, 14, 8}, StrikeCase{-40, 32, 16}}) {
        SCOPED_TRACE(strikeCase.Height);
        const RealisedFont& font = fonts->System().Realise(Font("Terminus", strikeCase.Height));
        EXPECT_EQ(font.FamilyName(), "Terminus");
        EXPECT_EQ(font.Metrics().EmHeight, strikeCase.Strike);
        // A strike's em and cell are the same height, so there is no internal leading.
        EXPECT_EQ(font.Metrics().Height, strikeCase.Strike);
        EXPECT_EQ(font.Advance(u'W'), strikeCase.Advance);
        EXPECT_EQ(font.Advance(u'i'), strikeCase.Advance);
        EXPECT_TRUE(HasInk(Drawn(font, u'A')));
    }
    Surface surface(80, 30, White);
    DeviceContext dc(surface);
    dc.SelectFont(Font("Terminus", -17));
    RECT caption{0, 0, 80, 30};
    DrawTextW(&dc, u"&OK", -1, &caption, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EXPECT_FALSE(SamePixels(surface, Surface(80, 30, White)));
}

TEST(FontSystemTest, BitmapOnlyFaceIsAFallback) {
    if (!test::Installed(DejaVuSans) || !test::Installed(test::TerminusBitmap))
        GTEST_SKIP() << "DejaVu Sans and Terminus are needed";
    const auto fonts = test::PinFonts({DejaVuSans, test::TerminusBitmap});
    const RealisedFont& font = fonts->System().Realise(Font("DejaVu Sans", -17));
    // The symbol for a horizontal tab is Terminus's and not DejaVu Sans's.
    constexpr char16_t tabSymbol = u'\x2409';
    EXPECT_EQ(font.FamilyFor(tabSymbol), "Terminus");
    // HasGlyph covers the fallback faces as well, not just the face that was asked for.
    EXPECT_TRUE(font.HasGlyph(tabSymbol));
    // Drawn with the strike nearest to the 17-pixel em, 18 pixels high and 10 wide.
    EXPECT_EQ(font.Advance(tabSymbol), 10);
    const Surface drawn = Drawn(font, tabSymbol);
    EXPECT_TRUE(HasInk(drawn));
    // Ink alone would not prove the fallback, since the missing glyph has ink too.
    EXPECT_FALSE(SamePixels(drawn, Drawn(font, u'\xFFFF')));
    // The requested face keeps the characters it has; the fallback serves only those it lacks.
    EXPECT_EQ(font.FamilyFor(u'A'), "DejaVu Sans");
}

// The fallback text with one Latin face and Noto Sans CJK: each unit a real glyph from the CJK
// face, in the Latin face's cell.
void ExpectCjkFallback(FontSystem& system, const std::string& face) {
    const RealisedFont& font = system.Realise(Font(face, -17));
    const Surface missing = Drawn(font, u'\xFFFF');
    for (const char16_t unit : SampleText) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << int(unit));
        EXPECT_TRUE(font.HasGlyph(unit));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test. It accepts each regional family of the collection, whose names differ after the
        // prefix.
        EXPECT_EQ(font.FamilyFor(unit).rfind("Noto Sans CJK", 0), 0u) << font.FamilyFor(unit);
        EXPECT_GT(font.Advance(unit), 0);
        const Surface drawn = Drawn(font, unit);
        EXPECT_TRUE(HasInk(drawn));
        EXPECT_FALSE(SamePixels(drawn, missing));
    }
    Surface surface(10, 10, White);
    DeviceContext dc(surface);
    dc.SelectFont(font.Request());
    RECT rect{0, 0, 0, 0};
    // The length of -1 makes the call look for a terminating null, so SampleText's data has to end
    // with one.
    EXPECT_EQ(DrawTextW(&dc, SampleText.data(), -1, &rect, 0xC20), font.Metrics().Height);
    EXPECT_EQ(rect.bottom, font.Metrics().Height);
    EXPECT_EQ(rect.right, font.TextWidth(SampleText));
    // Another size of the same request reuses the fallback order.
    const std::size_t sorts = system.Statistics().FallbackSorts;
    // One sort served all the units above. The exact count needs a font system that has sorted for
    // no other request before this function is called.
    EXPECT_EQ(sorts, 1u);
    EXPECT_TRUE(system.Realise(Font(face, -30)).HasGlyph(SampleText[0]));
    EXPECT_EQ(system.Statistics().FallbackSorts, sorts);
}

TEST(FontSystemTest, CjkFallsBackToNotoWithTheLatinCell) {
    if (!test::Installed(DejaVuSans) || !test::Installed(NotoSansCjk))
        GTEST_SKIP() << "DejaVu Sans and Noto Sans CJK are needed";
    const auto fonts = test::PinFonts({DejaVuSans, NotoSansCjk});
    const RealisedFont& font = fonts->System().Realise(Font("DejaVu Sans", -17));
    EXPECT_EQ(font.FamilyName(), "DejaVu Sans");
    // The line keeps DejaVu Sans's cell even with the CJK face present, so fallback glyphs do not
    // change the line height.
    EXPECT_EQ(font.Metrics().Height, DejaVuCell(17));
    ExpectCjkFallback(fonts->System(), "DejaVu Sans");
}

TEST(FontSystemTest, SystemFontsDrawTheCjkTextThroughFallback) {
    if (!test::Installed(NotoSansCjk))
        GTEST_SKIP() << NotoSansCjk << " is not installed";
    const auto fonts = std::make_unique<ScopedFontSystem>(FontSystem::FromSystemConfig());
    const RealisedFont& font = fonts->System().Realise(Font("Tahoma", -17));
    // Tahoma may be answered by a different family, depending on the fonts installed. Whichever it
    // is must draw Latin letters itself and not through the fallback.
    EXPECT_EQ(font.FamilyFor(u'A'), font.FamilyName());
    ExpectCjkFallback(fonts->System(), "Tahoma");
}

} // namespace
} // namespace gdi
