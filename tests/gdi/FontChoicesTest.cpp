// Kept font choices: the set of code points a face covers, the file they are kept in, and the
// includes of a configuration that the file's stamp watches.
#include "gdi/font/FontChoices.h"

#include "gdi/font/CodeRanges.h"
#include "gdi/font/ConfigIncludes.h"
#include "support/ScopedEnvironment.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace gdi {
namespace {

TEST(CodeRangesTest, AppendsAscendingRangesAndFindsTheirCharacters) {
    CodeRanges ranges;
    EXPECT_TRUE(ranges.Append(U'A', U'Z'));
    EXPECT_TRUE(ranges.Append(U'[', U'['));  // touching: joined
    EXPECT_FALSE(ranges.Append(U'M', U'P')); // not past the others
    EXPECT_FALSE(ranges.Append(U'z', U'a')); // empty
    EXPECT_TRUE(ranges.Append(U'\x4E00', U'\x9FFF'));
    EXPECT_EQ(ranges.Ranges().size(), 2u);
    for (const auto& [character, covered] :
         std::vector<std::pair<char32_t, bool>>{{U'@', false},
                                                {U'A', true},
                                                {U'[', true},
                                                {U'\\', false},
                                                {U'\x4E00', true},
                                                {U'\x9FFF', true},
                                                {U'\xA000', false}})
        EXPECT_EQ(ranges.Has(character), covered) << std::hex << std::uint32_t(character);
    EXPECT_FALSE(CodeRanges().Has(U'A'));
}

class FontChoicesFileTest : public testing::Test {
protected:
    // Tests run side by side in processes of their own.
    const std::string file_ =
        testing::TempDir() + "glyphstrip-font-choices-" + std::to_string(getpid());

    void TearDown() override { std::remove(file_.c_str()); }

    std::string Text() const {
        std::ifstream in(file_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void Rewrite(const std::string& text) const { std::ofstream(file_) << text; }
};

FontChoices Sample() {
    CodeRanges latin;
    latin.Append(U' ', U'~');
    CodeRanges cjk;
    cjk.Append(U'\x3000', U'\x30FF');
    cjk.Append(U'\x4E00', U'\x9FFF');
    const FaceLocation dejavu{"/fonts/DejaVu Sans.ttf", 0, "DejaVu Sans"};
    const FaceLocation noto{"/fonts/odd\tname\\with\nbreaks.ttc", 2, "Noto Sans CJK JP"};
    const FaceDescription tahoma{"Tahoma", 700, true};
    FontChoices choices;
    choices.Watched = {"/etc/fonts/fonts.conf", "/home/someone/.config/fontconfig/fonts.conf"};
    choices.Stamp = "fontconfig 21401\nHOME=/home/someone\n";
    choices.Matches = {{ChoiceKey(tahoma), dejavu}, {ChoiceKey({"No\tSuch", 0, false}), {}}};
    choices.Sorts = {{ChoiceKey(tahoma), {{dejavu, latin}, {noto, cjk}}}};
    const DesktopTextSettings desktop{true, {}, HintStyle::Full, SubpixelOrder::Rgb, {}};
    choices.Settings = {
        {ChoiceKey(tahoma, 17, desktop, noto),
         RenderSettings{false, HintStyle::None, true, SubpixelOrder::Bgr, LcdFilter::Light, true}},
        {ChoiceKey(tahoma, 17, {}, noto), RenderSettings{}}};
    return choices;
}

void ExpectSame(const FontChoices& read, const FontChoices& written) {
    EXPECT_EQ(read.Watched, written.Watched);
    EXPECT_EQ(read.Stamp, written.Stamp);
    EXPECT_EQ(read.Matches, written.Matches);
    EXPECT_EQ(read.Sorts, written.Sorts);
    EXPECT_EQ(read.Settings, written.Settings);
}

TEST_F(FontChoicesFileTest, ReadsBackWhatItWrote) {
    const FontChoices written = Sample();
    ASSERT_TRUE(written.Write(file_));
    const std::optional<FontChoices> read = FontChoices::Read(file_);
    ASSERT_TRUE(read);
    ExpectSame(*read, written);
    // The settings keys tell the desktop's settings apart.
    EXPECT_EQ(read->Settings.size(), 2u);
}

TEST_F(FontChoicesFileTest, TakesNothingFromAFileThatIsNotWhole) {
    ASSERT_TRUE(Sample().Write(file_));
    const std::string whole = Text();
    const std::size_t faces = whole.find("\nface\t") + 1;
    const std::size_t match = whole.find("\nmatch\t") + 1;
    const struct {
        const char* Name;
        std::string Text;
    } damaged[] = {
        {"empty", ""},
        {"another format", "font-choices 2" + whole.substr(whole.find('\n'))},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"without its end", whole.substr(0, whole.rfind("end\n"))},
        {"more after its end", whole + "match\tx\t-\n"},
        {"an unknown record", whole.substr(0, match) + "guess\tx\n" + whole.substr(match)},
        {"a face that is not there",
         whole.substr(0, match) + "match\tx\t99\n" + whole.substr(match)},
        {"ranges out of order",
         whole.substr(0, faces) + "face\t/f.ttf\t0\tF\t40-50,41-60\n" + whole.substr(faces)},
        {"a bad escape", whole.substr(0, match) + "match\tx\\q\t-\n" + whole.substr(match)},
        {"a question asked twice", whole.substr(0, match) +
                                       whole.substr(match, whole.find('\n', match) - match + 1) +
                                       whole.substr(match)},
    };
    for (const auto& [name, text] : damaged) {
        Rewrite(text);
        EXPECT_FALSE(FontChoices::Read(file_)) << name;
    }
    std::remove(file_.c_str());
    EXPECT_FALSE(FontChoices::Read(file_)) << "missing";
}

TEST_F(FontChoicesFileTest, ReplacesTheFileInOneStepAndOnlyForTheUser) {
    Rewrite("an older file");
    ASSERT_TRUE(Sample().Write(file_));
    EXPECT_EQ(Text().rfind("font-choices 1\n", 0), 0u);
    EXPECT_EQ(std::filesystem::status(file_).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_FALSE(Sample().Write("/proc/no-such-directory/font-choices"));
}

struct IncludeCase {
    const char* Name;
    std::string Element;
    std::vector<std::string> Paths;
};

// A home directory and no fontconfig variables, whatever the tests run in.
class ConfigIncludesTest : public testing::TestWithParam<IncludeCase> {
protected:
    void SetUp() override {
        environment_.Set("HOME", "/home/someone");
        for (const char* name : {"XDG_CONFIG_HOME", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
            environment_.Unset(name);
    }
    ::test::ScopedEnvironment environment_;
};

class IncludeSearchTest : public ConfigIncludesTest {};

TEST_P(ConfigIncludesTest, WatchesEveryPlaceAnIncludeMayName) {
    const IncludeCase& include = GetParam();
    const std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n<!-- <include>/old</include> "
                             "-->\n" +
                             include.Element + "\n</fontconfig>\n";
    EXPECT_EQ(IncludedPaths("/etc/fonts/conf.d/50-user.conf", text), include.Paths);
}

INSTANTIATE_TEST_SUITE_P(
    Includes, ConfigIncludesTest,
    testing::Values(
        IncludeCase{
            "absolute", "<include>/etc/fonts/extra.conf</include>", {"/etc/fonts/extra.conf"}},
        IncludeCase{"home",
                    "<include ignore_missing=\"yes\">~/.fonts.conf</include>",
                    {"/home/someone/.fonts.conf"}},
        IncludeCase{
            "xdg",
            "<include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/fonts.conf</include>",
            {"/home/someone/.config/fontconfig/fonts.conf"}},
        IncludeCase{
            "relative",
            "<include ignore_missing=\"yes\">  local.conf\n</include>",
            {"/etc/fonts/conf.d/local.conf", GLYPHSTRIP_TEST_FONTCONFIG_CONFDIR "/local.conf"}},
        IncludeCase{
            "escaped", "<include>/etc/fonts/a&amp;b.conf</include>", {"/etc/fonts/a&b.conf"}},
        IncludeCase{"commented out", "<!-- <include>/etc/x.conf</include> -->", {}}),
    [](const testing::TestParamInfo<IncludeCase>& include) {
        std::string name = include.param.Name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(IncludeSearchTest, FollowsTheSearchPathAndTheSystemRoot) {
    environment_.Set("XDG_CONFIG_HOME", "/xdg");
    environment_.Set("FONTCONFIG_PATH", "/one:/two");
    environment_.Set("FONTCONFIG_SYSROOT", "/root");
    const std::string text =
        "<include prefix=\"xdg\">fontconfig</include><include>x.conf</include>";
    EXPECT_EQ(IncludedPaths("/c/fonts.conf", text),
              (std::vector<std::string>{"/xdg/fontconfig", "/root/xdg/fontconfig", "/c/x.conf",
                                        "/root/c/x.conf", "/one/x.conf", "/root/one/x.conf",
                                        "/two/x.conf", "/root/two/x.conf",
                                        GLYPHSTRIP_TEST_FONTCONFIG_CONFDIR "/x.conf",
                                        "/root" GLYPHSTRIP_TEST_FONTCONFIG_CONFDIR "/x.conf"}));
}

} // namespace
} // namespace gdi
