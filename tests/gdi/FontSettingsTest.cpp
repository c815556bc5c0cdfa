// Text that follows the rendering settings fontconfig gives each face, judged on pixels.
#include "TestFonts.h"
#include "gdi/Gdi.h"
#include "gdi/RealisedFont.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

// FreeType itself, to ask its advances independently.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace gdi {
namespace {

using test::DejaVuSans;

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);

// A negative Height asks for an em of that many pixels; a positive one would be matched against
// the whole cell, ascent plus descent.
LogFont DejaVu(int em) {
    LogFont font;
    font.FaceName = "DejaVu Sans";
    font.Height = -em;
    return font;
}

// The system's configuration with `edits` applied to every face, as a user's or a desktop's
// own fontconfig file does: a private file that includes the one in use (the suite's, which
// keeps fontconfig's caches out of the system's), named by FONTCONFIG_FILE while the font
// system loads and removed once it has. The process's id keeps suites run side by side apart.
std::unique_ptr<ScopedFontSystem> SystemFontsWithEdits(const std::string& name,
                                                       const std::string& edits) {
    const char* previous = std::getenv("FONTCONFIG_FILE");
    // Copied into a string because the pointer from getenv may no longer be valid once setenv has
    // changed the variable. The optional keeps an unset variable apart from one set to an empty
    // string, which matters when it is put back.
    const std::optional<std::string> saved =
        previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
    const std::string path =
        testing::TempDir() + "glyphstrip-" + name + "-" + std::to_string(getpid()) + ".conf";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before fontconfig reads it. The include stands ahead of the match, so the edits run after
    // the included rules and their assignments win.
    std::ofstream(path) << "<?xml version=\"1.0\"?>\n"
                           "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                           "<fontconfig>\n"
                           "  <include ignore_missing=\"no\">"
                        << saved.value_or(GLYPHSTRIP_TEST_FONTCONFIG_CONFDIR "/fonts.conf")
                        << "</include>\n"
                           "  <match target=\"font\">"
                        << edits << "</match>\n</fontconfig>\n";
    setenv("FONTCONFIG_FILE", path.c_str(), 1);
    // Loading has to happen while the variable names the private file. The caller must keep the
    // returned object alive while it draws, since Drawn is given no font system and uses the
    // current one.
    auto fonts = std::make_unique<ScopedFontSystem>(FontSystem::FromSystemConfig());
    // A variable that was unset is removed again, not left empty, so that later loads in this
    // process see the environment as it was.
    if (saved)
        setenv("FONTCONFIG_FILE", saved->c_str(), 1);
    else
        unsetenv("FONTCONFIG_FILE");
    std::filesystem::remove(path);
    return fonts;
}

// `text` black on white in DejaVu Sans at a 17-pixel em, transparent.
Surface Drawn(const std::u16string& text, int em = 17) {
    // With the text starting at (8, 6), white is left above and to the left of it, so fringes just
    // outside the glyph's own box still land on the surface.
    Surface surface(80, 40, White);
    DeviceContext dc(surface);
    dc.SelectFont(DejaVu(em));
    dc.SetBkMode(TRANSPARENT);
    TextOutW(&dc, 8, 6, text.c_str(), int(text.size()));
    return surface;
}

// Visits each pixel once and adds one where the predicate holds, so the tests can ask for ink,
// blending or colour with the same loop.
int Count(const Surface& surface, const std::function<bool(COLORREF)>& pick) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x)
            count += pick(surface.GetPixel(x, y)) ? 1 : 0;
    return count;
}

// A grey has three equal channels, so two comparisons settle it: if red equals green and green
// equals blue, red equals blue too.
bool Coloured(COLORREF pixel) {
    return GetRValue(pixel) != GetGValue(pixel) || GetGValue(pixel) != GetBValue(pixel);
}

// The comparison is strict and ignores green, so black, white and greys are neither reddish nor
// bluish: (255, 128, 0) passes, (128, 128, 128) does not.
bool Reddish(COLORREF pixel) {
    return GetRValue(pixel) > GetBValue(pixel);
}

bool Bluish(COLORREF pixel) {
    return GetBValue(pixel) > GetRValue(pixel);
}

// Along each line of pixels that crosses ink (rows, or columns when `down`), whether the first
// inked pixel leans to `first` and the last to `last`: the fringes of subpixel text, where the
// part of a pixel nearest the ink's edge is the one left lit.
bool FringesAtEveryEdge(const Surface& surface, bool down, bool (*first)(COLORREF),
                        bool (*last)(COLORREF)) {
    // With `down` set, a line is a column: `line` is then the x coordinate and `i` the y
    // coordinate, and the two dimensions swap roles.
    const int lines = down ? surface.Width() : surface.Height();
    const int length = down ? surface.Height() : surface.Width();
    int crossed = 0;
    for (int line = 0; line < lines; ++line) {
        // Stays empty on a line without ink, which is how blank lines are told from crossed ones.
        // The initial White in `end` is never judged, since `end` is read only after `start` has
        // been set.
        std::optional<COLORREF> start;
        COLORREF end = White;
        for (int i = 0; i < length; ++i) {
            const COLORREF pixel = down ? surface.GetPixel(line, i) : surface.GetPixel(i, line);
            if (pixel == White)
                continue;
            // Set only once, at the first inked pixel, whereas `end` is overwritten at each one
            // and so finishes on the last.
            if (!start)
                start = pixel;
            end = pixel;
        }
        if (!start)
            continue;
        ++crossed;
        // If a line has a single inked pixel it is both first and last, and has to satisfy both
        // predicates. With Reddish and Bluish that is impossible, so such a line fails.
        if (!first(*start) || !last(end))
            return false;
    }
    // A surface without ink has no wrong fringes either; requiring at least one crossed line keeps
    // it from passing.
    return crossed > 0;
}

// The kinds of rendering told apart by pixels. The vertical ones have subpixels stacked top to
// bottom, so their fringes are sought down columns, not along rows.
enum class Look { BiLevel, Grayscale, Rgb, Bgr, VerticalRgb, VerticalBgr };

struct SettingsCase {
    // Serves as the test's name suffix and as part of the configuration file's name, so it has to
    // be unique and made of letters, digits and underscores.
    const char* Name;
    std::string Edits; // applied to every face by the configuration
    Look Expected;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in its
// messages in place of the struct's raw bytes.
void PrintTo(const SettingsCase& settingsCase, std::ostream* out) {
    *out << settingsCase.Name;
}

class FontSettingsTest : public testing::TestWithParam<SettingsCase> {
protected:
    // A skip here returns before fonts_ is set, and GoogleTest then does not run the test body, so
    // the bodies can use fonts_ without checking it.
    void SetUp() override {
        if (!test::Installed(DejaVuSans))
            GTEST_SKIP() << DejaVuSans << " is not installed";
        fonts_ = SystemFontsWithEdits(GetParam().Name, GetParam().Edits);
    }

    // Held for the length of the test, so that the configured system is still the current one when
    // the body draws.
    std::unique_ptr<ScopedFontSystem> fonts_;
};

TEST_P(FontSettingsTest, TextIsDrawnTheWayTheFaceIsConfigured) {
    // A vertical stem shows horizontal fringes, a horizontal bar vertical ones.
    const Surface stem = Drawn(u"I");
    const Surface bar = Drawn(u"-");
    const Surface text = Drawn(u"Hxgo");
    // Guards the counts below: blank text would have no blended pixels and would pass as bi-level.
    ASSERT_GT(Count(text, [](COLORREF pixel) { return pixel != White; }), 20);
    // Pixels between paper and ink, whether grey or coloured; without antialiasing there are none,
    // as each pixel is fully one or the other.
    const int blended =
        Count(text, [](COLORREF pixel) { return pixel != White && pixel != Black; });
    switch (GetParam().Expected) {
    case Look::BiLevel:
        EXPECT_EQ(blended, 0);
        break;
    case Look::Grayscale:
        EXPECT_GT(blended, 0);
        EXPECT_EQ(Count(text, Coloured), 0);
        break;
    case Look::Rgb:
        EXPECT_GT(Count(text, Coloured), 0);
        // With red leftmost in each pixel, ink entering at the stem's left edge covers the blue
        // side first and leaves red lit. At the right edge it is the other way round, so each row
        // runs from reddish to bluish.
        EXPECT_TRUE(FringesAtEveryEdge(stem, false, Reddish, Bluish));
        break;
    case Look::Bgr:
        EXPECT_GT(Count(text, Coloured), 0);
        EXPECT_TRUE(FringesAtEveryEdge(stem, false, Bluish, Reddish));
        break;
    case Look::VerticalRgb:
        EXPECT_GT(Count(text, Coloured), 0);
        // The same reasoning turned by a quarter: red is the top subpixel, so the bar's upper edge
        // leaves red lit and its lower edge blue. The stem would not do, as its long edges run
        // along the stacking direction.
        EXPECT_TRUE(FringesAtEveryEdge(bar, true, Reddish, Bluish));
        break;
    case Look::VerticalBgr:
        EXPECT_GT(Count(text, Coloured), 0);
        EXPECT_TRUE(FringesAtEveryEdge(bar, true, Bluish, Reddish));
        break;
    }
}

TEST_P(FontSettingsTest, MeasuringStillNeverRasterisesAndMatchesTheDrawnAdvances) {
    FontSystem& system = fonts_->System();
    Surface surface(200, 30, White);
    DeviceContext dc(surface);
    dc.SelectFont(DejaVu(17));
    // Starts at zero so that the right edge DT_CALCRECT writes is the text's width itself.
    RECT rect{};
    DrawTextW(&dc, u"Measured only", -1, &rect, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(system.Statistics().Rasterisations, 0u);
    EXPECT_EQ(rect.right, dc.Font().TextWidth(u"Measured only"));
    TextOutW(&dc, 0, 0, u"abcab", 5);
    // Five letters but three different glyphs, a, b and c: the repeated a and b come from the
    // cache.
    EXPECT_EQ(system.Statistics().Rasterisations, 3u);
}

const std::string Assign = "<edit name=\"";
// The value is inserted as raw XML, so it must come with its typed element, such as bool or const.
// Mode assign replaces what the included rules had set.
std::string Edit(const std::string& name, const std::string& value) {
    return Assign + name + "\" mode=\"assign\">" + value + "</edit>";
}

// Combined cases join several edits in one match block. The unhinted bi-level case checks that
// turning hinting off does not bring blending back, and the autohint case that the other hinter
// still gives plain greys.
INSTANTIATE_TEST_SUITE_P(
    Settings, FontSettingsTest,
    testing::Values(
        SettingsCase{"no_antialias", Edit("antialias", "<bool>false</bool>"), Look::BiLevel},
        SettingsCase{"no_antialias_unhinted",
                     Edit("antialias", "<bool>false</bool>") +
                         Edit("hinting", "<bool>false</bool>"),
                     Look::BiLevel},
        SettingsCase{"grayscale_full", Edit("hintstyle", "<const>hintfull</const>"),
                     Look::Grayscale},
        SettingsCase{"grayscale_none", Edit("hintstyle", "<const>hintnone</const>"),
                     Look::Grayscale},
        SettingsCase{"rgb", Edit("rgba", "<const>rgb</const>"), Look::Rgb},
        SettingsCase{"rgb_full_light_filter",
                     Edit("rgba", "<const>rgb</const>") +
                         Edit("hintstyle", "<const>hintfull</const>") +
                         Edit("lcdfilter", "<const>lcdlight</const>"),
                     Look::Rgb},
        SettingsCase{"bgr", Edit("rgba", "<const>bgr</const>"), Look::Bgr},
        SettingsCase{"vrgb", Edit("rgba", "<const>vrgb</const>"), Look::VerticalRgb},
        SettingsCase{"vbgr", Edit("rgba", "<const>vbgr</const>"), Look::VerticalBgr},
        SettingsCase{"autohint", Edit("autohint", "<bool>true</bool>"), Look::Grayscale}),
    [](const testing::TestParamInfo<SettingsCase>& param) {
        // GoogleTest would otherwise number the cases; this makes a failing one readable and
        // selectable by name.
        return std::string(param.param.Name);
    });

// FreeType's own advance for the glyph of `unit` in DejaVu Sans at `ppem` under `flags`, in
// whole pixels.
int FreeTypeAdvance(FT_Face face, char16_t unit, int ppem, FT_Int32 flags) {
    // A width of 0 means the same as the height. The size is state of the shared face, so it is
    // set on each call before the advance is asked for.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem));
    FT_Fixed advance = 0;
    // A character the face lacks gives index 0, the missing glyph, which is not an error here.
    // Embedded bitmaps are ruled out so that the advance is the outline's.
    if (FT_Get_Advance(face, FT_Get_Char_Index(face, unit), flags | FT_LOAD_NO_BITMAP, &advance) !=
        0)
        return -1;
    // The advance is in 16.16 fixed point, and adding half a pixel before the shift rounds it:
    // 10.5 is 0xA8000, becomes 0xB0000 and gives 11, while 10.25 is 0xA4000, becomes 0xAC000 and
    // gives 10.
    return int((advance + 0x8000) >> 16);
}

TEST(FontSettingsAdvanceTest, HintingChangesAdvancesOnlyWhereFreeTypeSaysSo) {
    if (!test::Installed(DejaVuSans))
        GTEST_SKIP() << DejaVuSans << " is not installed";
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, DejaVuSans.c_str(), 0, &face), 0);
    // Both systems are alive at once, so each is asked through its own System() and it does not
    // matter which one is current. Being locals, they are destroyed in reverse order, the hinted
    // one first.
    const auto unhinted =
        SystemFontsWithEdits("none", Edit("hintstyle", "<const>hintnone</const>"));
    const auto hinted = SystemFontsWithEdits("full", Edit("hintstyle", "<const>hintfull</const>"));
    // 23 sizes times the 94 printable ASCII characters other than the space, 2162 pairs in all.
    for (int ppem = 8; ppem <= 30; ++ppem)
        for (char16_t unit = u'!'; unit <= u'~'; ++unit) {
            SCOPED_TRACE(testing::Message() << ppem << " px, " << char(unit));
            const int none = unhinted->System().Realise(DejaVu(ppem)).Advance(unit);
            const int full = hinted->System().Realise(DejaVu(ppem)).Advance(unit);
            // Each load flag is the counterpart of a hint style above: no hinting for hintnone,
            // the normal target for hintfull.
            const int freeTypeNone = FreeTypeAdvance(face, unit, ppem, FT_LOAD_NO_HINTING);
            const int freeTypeFull = FreeTypeAdvance(face, unit, ppem, FT_LOAD_TARGET_NORMAL);
            EXPECT_EQ(none, freeTypeNone);
            EXPECT_EQ(full, freeTypeFull);
        }
    // The face goes first, because FT_Done_FreeType destroys the library's remaining faces and
    // would leave this pointer dangling.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

TEST(FontSettingsDefaultTest, TheSystemsDefaultsDrawAsThePinnedFontDoes) {
    if (!test::Installed(DejaVuSans))
        GTEST_SKIP() << DejaVuSans << " is not installed";
    // Declared outside the block so that the pixels outlast the font system that drew them, which
    // is gone before the pinned one is made.
    Surface system;
    {
        const auto fonts = std::make_unique<ScopedFontSystem>(FontSystem::FromSystemConfig());
        // If the configuration answered with another family, the comparison below would set two
        // different faces against each other, so the test stops here.
        ASSERT_EQ(fonts->System().Realise(DejaVu(17)).FamilyName(), "DejaVu Sans");
        system = Drawn(u"Hxgo");
    }
    const auto pinned = test::PinFonts({DejaVuSans});
    const Surface expected = Drawn(u"Hxgo");
    EXPECT_EQ(Count(system, Coloured), 0);
    // An assertion, not an expectation, so one difference ends the test with its position instead
    // of reporting up to 3200 pixels.
    for (int y = 0; y < expected.Height(); ++y)
        for (int x = 0; x < expected.Width(); ++x)
            ASSERT_EQ(system.GetPixel(x, y), expected.GetPixel(x, y)) << x << ", " << y;
}

// The desktop's settings fill in what the configuration leaves open: a configuration without
// rules takes them all, a rule for the face still decides over them.
TEST(FontSettingsDesktopTest, DesktopSettingsAreDefaultsThatTheFacesRulesOverride) {
    if (!test::Installed(DejaVuSans))
        GTEST_SKIP() << DejaVuSans << " is not installed";
    DesktopTextSettings bilevel;
    bilevel.Antialias = false;
    {
        const auto pinned = test::PinFonts({DejaVuSans});
        const Surface grey = Drawn(u"Hxgo");
        // Read after the first drawing, so it already includes the four grey glyphs and only what
        // the new settings cause is counted below.
        const std::size_t before = pinned->System().Statistics().Rasterisations;
        pinned->System().SetDesktopSettings(bilevel);
        const Surface sharp = Drawn(u"Hxgo");
        EXPECT_GT(Count(grey, [](COLORREF pixel) { return pixel != White && pixel != Black; }), 0);
        // Drawn again without reloading any font: the changed settings reach text drawn afterwards
        // in the live system.
        EXPECT_EQ(Count(sharp, [](COLORREF pixel) { return pixel != White && pixel != Black; }), 0);
        // The same glyphs in other settings are other cache entries.
        EXPECT_EQ(pinned->System().Statistics().Rasterisations, before + 4);
        DesktopTextSettings subpixel;
        subpixel.Subpixels = SubpixelOrder::Rgb;
        pinned->System().SetDesktopSettings(subpixel);
        EXPECT_GT(Count(Drawn(u"Hxgo"), Coloured), 0);
    }
    // The rule and the desktop setting now contradict each other, and blended pixels can appear
    // only if the rule wins.
    const auto ruled = SystemFontsWithEdits("antialias", Edit("antialias", "<bool>true</bool>"));
    ruled->System().SetDesktopSettings(bilevel);
    EXPECT_GT(
        Count(Drawn(u"Hxgo"), [](COLORREF pixel) { return pixel != White && pixel != Black; }), 0);
}

} // namespace
} // namespace gdi
