/*
 * Checks how X resource text, in the form xrdb prints, is turned into a screen resolution and text
 * rendering settings. Two tables of named cases each drive one parameterized test: the first
 * covers the resolution, the second the Xft rendering resources. Between them they fix the line
 * syntax, the matching of resource names, which of several matching entries wins, and what happens
 * to values that make no sense.
 */
#include "wsi/x11/DesktopResources.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using gdi::HintStyle;
using gdi::LcdFilter;
using gdi::SubpixelOrder;
using wsi::x11::ParseDesktopResources;

struct DpiCase {
    // Becomes part of the test's name, so it must be unique in its table and made of letters and
    // digits.
    std::string Name;
    std::string Text;
    // Empty both when no entry applies and when the winning entry has a bad value; Rejected tells
    // the two apart.
    std::optional<int> PixelsPerInch;
    // The refused value as it is to be shown. An empty string means that an entry was there with
    // nothing after its colon, unlike nullopt.
    std::optional<std::string> Rejected;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of DpiCase.
// Failures then show the case's name in place of its raw bytes.
void PrintTo(const DpiCase& testCase, std::ostream* out) {
    *out << testCase.Name;
}

class DpiTest : public testing::TestWithParam<DpiCase> {};

// A question mark stands for exactly one name component and an asterisk for any number, including
// none. Among matching entries the components are compared from the left: a literal name beats a
// question mark, which beats a skipped level. So Xft*dpi wins over ?.dpi at the first component,
// although the latter binds its last one tightly. Between equally specific entries the later one
// counts. The winner is chosen before its value is examined, so a bad winner does not fall back to
// a good loser.
TEST_P(DpiTest, ReadsXftDpi) {
    const DpiCase& c = GetParam();
    const auto resources = ParseDesktopResources(c.Text);
    EXPECT_EQ(resources.PixelsPerInch, c.PixelsPerInch);
    EXPECT_EQ(resources.RejectedDpi, c.Rejected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, DpiTest,
    testing::Values(
        DpiCase{"Empty", "", std::nullopt, std::nullopt},
        DpiCase{"AsXrdbWritesIt", "Xft.dpi:\t144\n", 144, std::nullopt},
        DpiCase{"WithoutANewline", "Xft.dpi: 120", 120, std::nullopt},
        DpiCase{"Fractional", "Xft.dpi: 96.6\n", 97, std::nullopt},
        DpiCase{"LowestTaken", "Xft.dpi: 48\n", 48, std::nullopt},
        DpiCase{"HighestTaken", "Xft.dpi: 480\n", 480, std::nullopt},
        DpiCase{"RoundsUpToTheLowest", "Xft.dpi: 47.5\n", 48, std::nullopt},
        DpiCase{"TooLow", "Xft.dpi: 6\n", std::nullopt, "6"},
        DpiCase{"TooHigh", "Xft.dpi: 10000\n", std::nullopt, "10000"},
        DpiCase{"JustTooHigh", "Xft.dpi: 480.5\n", std::nullopt, "480.5"},
        DpiCase{"Zero", "Xft.dpi: 0\n", std::nullopt, "0"},
        DpiCase{"Negative", "Xft.dpi: -96\n", std::nullopt, "-96"},
        DpiCase{"NotANumber", "Xft.dpi: large\n", std::nullopt, "large"},
        DpiCase{"TrailingText", "Xft.dpi: 96dpi\n", std::nullopt, "96dpi"},
        DpiCase{"Infinite", "Xft.dpi: inf\n", std::nullopt, "inf"},
        DpiCase{"NaN", "Xft.dpi: nan\n", std::nullopt, "nan"},
        DpiCase{"Huge", "Xft.dpi: 1e400\n", std::nullopt, "1e400"},
        DpiCase{"EmptyValue", "Xft.dpi:\n", std::nullopt, ""},
        DpiCase{"BlanksAround", "  Xft.dpi \t:  110 \t\n", 110, std::nullopt},
        DpiCase{"CarriageReturnIsNotABlank", "Xft.dpi: 110\r\n", std::nullopt, "110\\x0d"},
        DpiCase{"TerminalControlsShownEscaped", "Xft.dpi: \x1b]0;owned\x07\x1b[2J\xff\n",
                std::nullopt, "\\x1b]0;owned\\x07\\x1b[2J\\xff"},
        DpiCase{"LongestShownWhole", "Xft.dpi: " + std::string(40, '7') + "\n", std::nullopt,
                std::string(40, '7')},
        DpiCase{"LongerCutShort", "Xft.dpi: " + std::string(16 << 20, '7') + "\n", std::nullopt,
                std::string(40, '7') + "..."},
        DpiCase{"LongerControlsCutThenEscaped", "Xft.dpi: " + std::string(1 << 20, '\x1b') + "\n",
                std::nullopt,
                [] {
                    // The limit of 40 counts characters of the value before escaping. Each escape
                    // byte is then shown as four characters, which gives 160 in all before the
                    // dots.
                    std::string shown;
                    for (int i = 0; i < 40; ++i)
                        shown += "\\x1b";
                    return shown + "...";
                }()},
        DpiCase{"LooseBinding", "*dpi: 101\n", 101, std::nullopt},
        DpiCase{"LooseThenTight", "*.dpi: 102\n", 102, std::nullopt},
        DpiCase{"AnyOneComponent", "?.dpi: 103\n", 103, std::nullopt},
        DpiCase{"LooseBetween", "Xft*dpi: 104\n", 104, std::nullopt},
        DpiCase{"OtherProgram", "XTerm.dpi: 200\n", std::nullopt, std::nullopt},
        DpiCase{"DeeperName", "Xft.screen.dpi: 200\n", std::nullopt, std::nullopt},
        DpiCase{"TwoQuestionMarks", "?.?.dpi: 200\n", std::nullopt, std::nullopt},
        DpiCase{"CaseMatters", "xft.DPI: 200\n", std::nullopt, std::nullopt},
        DpiCase{"EndsInABinding", "Xft.dpi.: 200\n", std::nullopt, std::nullopt},
        DpiCase{"NoColon", "Xft.dpi 200\n", std::nullopt, std::nullopt},
        DpiCase{"Comment", "! Xft.dpi: 200\nXft.dpi: 96\n", 96, std::nullopt},
        DpiCase{"IndentedComment", "   ! Xft.dpi: 200\n", std::nullopt, std::nullopt},
        DpiCase{"Directive", "#define Xft.dpi: 200\n", std::nullopt, std::nullopt},
        DpiCase{"ContinuedName", "Xft.\\\ndpi: 130\n", 130, std::nullopt},
        DpiCase{"ContinuedValue", "Xft.dpi: 1\\\n50\n", 150, std::nullopt},
        DpiCase{"EscapedBackslashEndsTheLine", "Xft.dpi: 1\\\\\n50: x\n", std::nullopt,
                "1\\\\\\\\"},
        DpiCase{"LaterEqualEntryWins", "Xft.dpi: 100\nXft.dpi: 120\n", 120, std::nullopt},
        DpiCase{"TightBeatsLooseWrittenLater", "Xft.dpi: 100\n*dpi: 120\n", 100, std::nullopt},
        DpiCase{"NameBeatsQuestionMark", "Xft.dpi: 100\n?.dpi: 120\n", 100, std::nullopt},
        DpiCase{"QuestionMarkBeatsSkipping", "?.dpi: 100\n*dpi: 120\n", 100, std::nullopt},
        DpiCase{"NamedFirstLevelBeatsTightLast", "Xft*dpi: 100\n?.dpi: 120\n", 100, std::nullopt},
        DpiCase{"RejectedWhenTheWinnerIsBad", "*dpi: 96\nXft.dpi: 5000\n", std::nullopt, "5000"},
        DpiCase{"AmongOtherResources",
                "*customization:\t-color\nXTerm*faceName: Mono\nXft.dpi:\t192\n"
                "Xft.antialias:\t1\n",
                192, std::nullopt}),
    [](const auto& caseInfo) { return caseInfo.param.Name; });

struct TextCase {
    std::string Name;
    std::string Text;
    // A setting that the text does not mention, or gives a meaningless value, is expected to be
    // empty.
    gdi::DesktopTextSettings Expected;
};

// Needed again for this type, as the overload for DpiCase does not apply to it.
void PrintTo(const TextCase& testCase, std::ostream* out) {
    *out << testCase.Name;
}

// Fills the settings by position, so the parameters must follow the member order of
// gdi::DesktopTextSettings. The first two share a type, and swapping them would still compile.
gdi::DesktopTextSettings Settings(std::optional<bool> antialias, std::optional<bool> hinting,
                                  std::optional<HintStyle> style,
                                  std::optional<SubpixelOrder> subpixels,
                                  std::optional<LcdFilter> filter) {
    return {antialias, hinting, style, subpixels, filter};
}

class TextSettingsTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextSettingsTest, ReadsTheXftRenderingResources) {
    // Compares all the settings at once, so a case also fails if a resource it leaves out gets a
    // value.
    EXPECT_EQ(ParseDesktopResources(GetParam().Text).Text, GetParam().Expected);
}

// Means that nothing was said, unlike HintStyle::None, SubpixelOrder::None and LcdFilter::None,
// which are explicit choices to turn something off.
constexpr auto None = std::nullopt;

// Switches take words in any case or numbers, where zero is off even as 00 and another number such
// as 2 is on. Named values need their full spelling: slight without its hint prefix, or default
// without lcd, leaves the setting empty. An unknown value affects its own setting and no other.
// Name matching and precedence work as for the resolution, so *antialias applies until the more
// specific Xft.antialias overrides it, whichever is written first.
INSTANTIATE_TEST_SUITE_P(
    Values, TextSettingsTest,
    testing::Values(
        TextCase{"NothingSaid", "Xft.dpi: 96\n", {}},
        TextCase{"AsADesktopWritesThem",
                 "Xft.antialias:\t1\nXft.hinting:\t1\nXft.hintstyle:\thintslight\n"
                 "Xft.rgba:\trgb\nXft.lcdfilter:\tlcddefault\n",
                 Settings(true, true, HintStyle::Slight, SubpixelOrder::Rgb, LcdFilter::Default)},
        TextCase{"AllOff",
                 "Xft.antialias: 0\nXft.hinting: false\nXft.hintstyle: hintnone\n"
                 "Xft.rgba: none\nXft.lcdfilter: lcdnone\n",
                 Settings(false, false, HintStyle::None, SubpixelOrder::None, LcdFilter::None)},
        TextCase{"Words", "Xft.antialias: yes\nXft.hinting: off\n",
                 Settings(true, false, None, None, None)},
        TextCase{"WordsInAnyCase", "Xft.antialias: True\nXft.hintstyle: HintFull\n",
                 Settings(true, None, HintStyle::Full, None, None)},
        TextCase{"NumbersOtherThanOne", "Xft.antialias: 2\nXft.hinting: 00\n",
                 Settings(true, false, None, None, None)},
        TextCase{"MediumAndVertical", "Xft.hintstyle: hintmedium\nXft.rgba: vbgr\n",
                 Settings(None, None, HintStyle::Medium, SubpixelOrder::VerticalBgr, None)},
        TextCase{"BgrVrgbAndLight", "Xft.rgba: bgr\nXft.lcdfilter: lcdlight\n",
                 Settings(None, None, None, SubpixelOrder::Bgr, LcdFilter::Light)},
        TextCase{"VerticalRgbAndLegacy", "Xft.rgba: vrgb\nXft.lcdfilter: lcdlegacy\n",
                 Settings(None, None, None, SubpixelOrder::VerticalRgb, LcdFilter::Legacy)},
        TextCase{"MeaninglessValuesLeaveItUnsaid",
                 "Xft.antialias: maybe\nXft.hinting:\nXft.hintstyle: slight\n"
                 "Xft.rgba: unknown\nXft.lcdfilter: default\n",
                 {}},
        TextCase{"LooseEntries", "*antialias: 0\n*rgba: bgr\n",
                 Settings(false, None, None, SubpixelOrder::Bgr, None)},
        TextCase{"TheMostSpecificWins", "Xft.antialias: 1\n*antialias: 0\n",
                 Settings(true, None, None, None, None)},
        TextCase{"ContinuedAndCommented",
                 "! rendering\nXft.hint\\\nstyle:\thintfull\n#ifdef COLOR\nXft.rgba:\\\n rgb\n",
                 Settings(None, None, HintStyle::Full, SubpixelOrder::Rgb, None)}),
    [](const auto& caseInfo) { return caseInfo.param.Name; });

} // namespace
