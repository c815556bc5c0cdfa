// Font choices kept between runs: a start whose configuration is unchanged answers from them
// without loading it, and any change to what the configuration is made of is found by the one
// check after the first answers, which drops them and loads the configuration afresh.
#include "gdi/font/RememberedFaceMatcher.h"

#include "TestFonts.h"
#include "support/ScopedEnvironment.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <unistd.h>

namespace gdi {
namespace {

namespace fs = std::filesystem;

const FaceDescription Chosen{"Chosen", 0, false};
const FaceDescription Sans{"DejaVu Sans", 0, false};
// Makes the first configuration as long as one that names "Noto Sans CJK JP" instead.
const std::string
    Padding(std::string("Noto Sans CJK JP").size() - std::string("DejaVu Sans").size(), ' ');

// Makes the family "Chosen" stand for `family`.
std::string Alias(const std::string& family) {
    return "<match target=\"pattern\"><test name=\"family\"><string>Chosen</string></test>"
           "<edit name=\"family\" mode=\"assign\" binding=\"strong\"><string>" +
           family + "</string></edit></match>";
}

std::string Configuration(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
           "<fontconfig>\n" +
           body + "\n</fontconfig>\n";
}

// A configuration of its own in a fresh directory: DejaVu Sans and Noto Sans CJK in one font
// directory, "Chosen" aliased to DejaVu Sans, and a user file it includes where one exists.
// Matchers here keep what they learn however recently the files changed, unless told to wait.
class RememberedFaceMatcherTest : public testing::Test {
public:
    void SetUp() override {
        if (!test::Installed(test::DejaVuSans) || !test::Installed(test::NotoSansCjk))
            GTEST_SKIP() << "DejaVu Sans and Noto Sans CJK are needed";
        // Parameterised tests run side by side, each in a process of its own.
        root_ = fs::path(testing::TempDir()) / ("glyphstrip-choices-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "fonts");
        fs::create_directories(root_ / "config");
        fs::create_symlink(test::DejaVuSans, root_ / "fonts" / "DejaVuSans.ttf");
        fs::create_symlink(test::NotoSansCjk, root_ / "fonts" / "NotoSansCJK-Regular.ttc");
        WriteConfiguration(Alias("DejaVu Sans") + Padding);
        environment_.Set("FONTCONFIG_FILE", (root_ / "fonts.conf").string());
        environment_.Set("XDG_CONFIG_HOME", (root_ / "config").string());
        for (const char* name : {"FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
            environment_.Unset(name);
    }
    void TearDown() override { fs::remove_all(root_); }

    void WriteConfiguration(const std::string& rules) const {
        std::ofstream(root_ / "fonts.conf") << Configuration(
            "<dir>" + (root_ / "fonts").string() + "</dir>\n<cachedir>" +
            (root_ / "cache").string() +
            "</cachedir>\n<include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/"
            "fonts.conf</include>\n" +
            rules);
    }

    // A matcher on the kept file that counts the loads of its live configuration.
    std::unique_ptr<RememberedFaceMatcher> Matcher(std::chrono::seconds settling = {}) {
        return std::make_unique<RememberedFaceMatcher>(
            root_ / "choices",
            [this] {
                ++loads_;
                return FontConfig::FromSystem();
            },
            settling);
    }

    // Asks what text drawing asks, saves, and returns the face "Chosen" matched.
    std::optional<FaceLocation> AskAndSave(RememberedFaceMatcher& matcher) {
        const std::optional<FaceLocation> chosen = matcher.Match(Chosen);
        const std::optional<FaceLocation> sans = matcher.Match(Sans);
        EXPECT_TRUE(sans);
        EXPECT_FALSE(matcher.Sort(Sans).empty());
        if (sans)
            matcher.Settings(Sans, 17, {}, *sans);
        matcher.Save();
        return chosen;
    }

    fs::path root_;
    int loads_ = 0;
    ::test::ScopedEnvironment environment_;
};

TEST_F(RememberedFaceMatcherTest, AWarmStartAnswersAsTheConfigurationWithoutLoadingIt) {
    const auto cold = Matcher();
    AskAndSave(*cold);
    EXPECT_EQ(loads_, 1);
    ASSERT_TRUE(fs::exists(root_ / "choices"));

    const auto warm = Matcher();
    const DesktopTextSettings desktop{};
    const std::optional<FaceLocation> sans = warm->Match(Sans);
    ASSERT_TRUE(sans);
    const std::optional<FaceLocation> chosen = warm->Match(Chosen);
    const std::vector<FallbackFace> sorted = warm->Sort(Sans);
    const RenderSettings settings = warm->Settings(Sans, 17, desktop, *sans);
    EXPECT_TRUE(warm->Verify());
    EXPECT_FALSE(warm->Loaded());
    // Loaded after the check: with SOURCE_DATE_EPOCH set, a load rewrites the caches it watches.
    const auto live = FontConfig::FromSystem();
    EXPECT_EQ(sans, live->Match(Sans));
    EXPECT_EQ(sans->Family, "DejaVu Sans");
    EXPECT_EQ(chosen, live->Match(Chosen));
    EXPECT_EQ(sorted, live->Sort(Sans));
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_TRUE(sorted[1].Chars.Has(U'\x85CD')); // 藍, from the CJK face
    EXPECT_EQ(settings, live->Settings(Sans, 17, desktop, *sans));
    EXPECT_EQ(warm->Match(Sans), sans);
    EXPECT_FALSE(warm->Loaded());
    EXPECT_EQ(loads_, 1);
}

TEST_F(RememberedFaceMatcherTest, AWarmStartKeepsWhatItLearnsBesideWhatItRead) {
    const FaceDescription bold{"DejaVu Sans", 700, false};
    const auto cold = Matcher();
    cold->Match(Sans);
    cold->Save();
    const auto warm = Matcher();
    warm->Match(Sans);
    warm->Match(bold);
    warm->Save();
    EXPECT_EQ(loads_, 2);
    const auto third = Matcher();
    EXPECT_EQ(third->Match(Sans), warm->Match(Sans));
    EXPECT_EQ(third->Match(bold), warm->Match(bold));
    EXPECT_FALSE(third->Loaded());
}

struct ChangeCase {
    const char* Name;
    std::function<void(RememberedFaceMatcherTest&, const fs::path&)> Change;
    bool ChosenBecomesCjk; // whether the change makes "Chosen" the CJK face
    bool KeptFileRead;     // whether the change leaves the kept file readable
    friend void PrintTo(const ChangeCase& change, std::ostream* out) { *out << change.Name; }
};

class ConfigurationChangeTest : public RememberedFaceMatcherTest,
                                public testing::WithParamInterface<ChangeCase> {};

TEST_P(ConfigurationChangeTest, LoadsTheConfigurationAfreshAndAnswersAsItNowDoes) {
    const std::optional<FaceLocation> before = AskAndSave(*Matcher());
    ASSERT_TRUE(before);
    EXPECT_EQ(before->Family, "DejaVu Sans");
    GetParam().Change(*this, root_);

    const auto after = Matcher();
    const std::optional<FaceLocation> unchecked = after->Match(Chosen);
    if (GetParam().KeptFileRead) {
        EXPECT_EQ(unchecked, before) << "answered from the kept choices before the check";
    }
    EXPECT_EQ(after->Verify(), !GetParam().KeptFileRead) << "a kept answer was given";
    EXPECT_TRUE(after->Verify()) << "said once";
    const std::optional<FaceLocation> chosen = after->Match(Chosen);
    EXPECT_TRUE(after->Loaded());
    EXPECT_EQ(chosen, FontConfig::FromSystem()->Match(Chosen));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->Family.rfind("Noto Sans CJK", 0) == 0, GetParam().ChosenBecomesCjk)
        << chosen->Family;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ConfigurationChangeTest,
    testing::Values(ChangeCase{"TheConfigurationIsEdited",
                               [](RememberedFaceMatcherTest& test, const fs::path&) {
                                   test.WriteConfiguration(Alias("Noto Sans CJK JP"));
                               },
                               true, true},
                    ChangeCase{"AMissingIncludeAppears",
                               [](RememberedFaceMatcherTest&, const fs::path& root) {
                                   fs::create_directories(root / "config" / "fontconfig");
                                   std::ofstream(root / "config" / "fontconfig" / "fonts.conf")
                                       << Configuration(Alias("Noto Sans CJK JP"));
                               },
                               true, true},
                    ChangeCase{"AFileIsRewrittenWithItsSizeAndTime",
                               [](RememberedFaceMatcherTest& test, const fs::path& root) {
                                   const auto size = fs::file_size(root / "fonts.conf");
                                   const auto time = fs::last_write_time(root / "fonts.conf");
                                   test.WriteConfiguration(Alias("Noto Sans CJK JP"));
                                   ASSERT_EQ(fs::file_size(root / "fonts.conf"), size);
                                   fs::last_write_time(root / "fonts.conf", time);
                               },
                               true, true},
                    ChangeCase{"AFontIsRemoved",
                               [](RememberedFaceMatcherTest&, const fs::path& root) {
                                   fs::remove(root / "fonts" / "DejaVuSans.ttf");
                               },
                               true, true},
                    ChangeCase{"TheEnvironmentNamesAnotherSearchPath",
                               [](RememberedFaceMatcherTest& test, const fs::path& root) {
                                   test.environment_.Set("FONTCONFIG_PATH", root.string());
                               },
                               false, true},
                    ChangeCase{"TheKeptFileIsDamaged",
                               [](RememberedFaceMatcherTest&, const fs::path& root) {
                                   fs::resize_file(root / "choices",
                                                   fs::file_size(root / "choices") / 2);
                               },
                               false, false}),
    [](const testing::TestParamInfo<ChangeCase>& change) { return change.param.Name; });

// Runs in `folder` for its lifetime, then where it ran before.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const fs::path& folder) : before_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~WorkingDirectory() { fs::current_path(before_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    fs::path before_;
};

struct RelativeFolderCase {
    const char* Name;
    std::string Folders; // the configuration's <dir> and <cachedir>, with "fonts" in each start
    friend void PrintTo(const RelativeFolderCase& folders, std::ostream* out) {
        *out << folders.Name;
    }
};

class WorkingDirectoryTest : public RememberedFaceMatcherTest,
                             public testing::WithParamInterface<RelativeFolderCase> {};

// Two places to start from, each with a font folder of its own: DejaVu Sans in one, Noto Sans
// CJK in the other. A configuration that names folders relative to the working directory means
// another configuration in each.
TEST_P(WorkingDirectoryTest, AStartFromAnotherFolderLoadsItsOwnConfiguration) {
    for (const char* start : {"latin", "cjk"})
        fs::create_directories(root_ / start / "fonts");
    fs::create_symlink(test::DejaVuSans, root_ / "latin" / "fonts" / "DejaVuSans.ttf");
    fs::create_symlink(test::NotoSansCjk, root_ / "cjk" / "fonts" / "NotoSansCJK-Regular.ttc");
    // A configuration naming no <cachedir> gets fontconfig's built-in ones, the system's cache
    // first, where a test run as root would leave a cache of each folder: the fixture's own
    // comes after the case's.
    std::ofstream(root_ / "fonts.conf") << Configuration(
        GetParam().Folders + "<cachedir>" + (root_ / "cache").string() + "</cachedir>");

    std::optional<FaceLocation> latin;
    {
        const WorkingDirectory in(root_ / "latin");
        latin = AskAndSave(*Matcher());
        ASSERT_TRUE(fs::exists(root_ / "choices"));
    }
    const WorkingDirectory in(root_ / "cjk");
    const auto elsewhere = Matcher();
    elsewhere->Match(Sans);
    EXPECT_FALSE(elsewhere->Verify()) << "answered from another folder's choices";
    const std::optional<FaceLocation> sans = elsewhere->Match(Sans);
    EXPECT_TRUE(elsewhere->Loaded());
    EXPECT_EQ(sans, FontConfig::FromSystem()->Match(Sans));
    EXPECT_NE(sans, latin);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, WorkingDirectoryTest,
    testing::Values(
        RelativeFolderCase{"CwdPrefix", "<dir prefix=\"cwd\">fonts</dir>"},
        RelativeFolderCase{"DefaultPrefix", "<dir prefix=\"default\">./fonts</dir>"},
        RelativeFolderCase{
            "CwdCacheDirectory",
            "<dir prefix=\"cwd\">fonts</dir><cachedir prefix=\"cwd\">cache</cachedir>"}),
    [](const testing::TestParamInfo<RelativeFolderCase>& folders) { return folders.param.Name; });

// With SOURCE_DATE_EPOCH set, as in every package build, fontconfig rewrites its cache of a
// font directory newer than that time on every load: the load itself changes a watched cache
// directory, which must not cost the kept choices.
class SourceDateEpochTest : public RememberedFaceMatcherTest,
                            public testing::WithParamInterface<const char*> {};

TEST_P(SourceDateEpochTest, AFirstStartKeepsWhatItLearntAndAWarmOneAddsToIt) {
    if (GetParam() != nullptr)
        environment_.Set("SOURCE_DATE_EPOCH", GetParam());
    else
        environment_.Unset("SOURCE_DATE_EPOCH");
    const FaceDescription bold{"DejaVu Sans", 700, false};
    const auto first = Matcher();
    first->Match(Sans);
    first->Save();
    ASSERT_TRUE(fs::exists(root_ / "choices")) << "the first start, which wrote the cache";
    const auto second = Matcher();
    second->Match(Sans);
    second->Match(bold);
    second->Save();
    const auto third = Matcher();
    EXPECT_EQ(third->Match(Sans), second->Match(Sans));
    EXPECT_EQ(third->Match(bold), second->Match(bold));
    EXPECT_FALSE(third->Loaded());
    EXPECT_EQ(loads_, 2);
}

INSTANTIATE_TEST_SUITE_P(Environments, SourceDateEpochTest, testing::Values(nullptr, "1700000000"),
                         [](const testing::TestParamInfo<const char*>& epoch) {
                             return std::string(epoch.param != nullptr ? "Set" : "Unset");
                         });

TEST_F(RememberedFaceMatcherTest, KeepsNothingOfAConfigurationThatWasChangingAsItLoaded) {
    // Every file here has just been written: within any settling time of the load.
    AskAndSave(*Matcher(std::chrono::seconds(3600)));
    EXPECT_FALSE(fs::exists(root_ / "choices"));
    AskAndSave(*Matcher());
    EXPECT_TRUE(fs::exists(root_ / "choices"));
}

} // namespace
} // namespace gdi
