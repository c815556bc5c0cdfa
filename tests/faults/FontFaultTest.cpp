// The program on a machine with fewer fonts than it expects.
#include "gdi/FontSystem.h"
#include "gdi/ScopedFontSystem.h"
#include "support/GlyphRow.h"
#include "support/ProgramFixture.h"

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr gdi::COLORREF White = gdi::RGB(255, 255, 255);
const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct FontCase {
    const char* Name;
    std::vector<std::string> Files;
};

void PrintTo(const FontCase& fontCase, std::ostream* out) {
    *out << fontCase.Name;
}

// The whole program started with only `Files` as its fonts.
class FontFaultTest : public ProgramFixture, public ::testing::WithParamInterface<FontCase> {
protected:
    void SetUp() override {
        for (const std::string& file : GetParam().Files)
            if (!std::filesystem::exists(file))
                GTEST_SKIP() << file << " is not installed";
        fonts_ =
            std::make_unique<gdi::ScopedFontSystem>(gdi::FontSystem::FromFiles(GetParam().Files));
        ProgramFixture::SetUp();
    }
    void TearDown() override {
        ProgramFixture::TearDown();
        fonts_.reset();
    }

    std::unique_ptr<gdi::ScopedFontSystem> fonts_;
};

} // namespace

TEST_P(FontFaultTest, TheStripStillLaysOutInOneRowAndTicksOn) {
    ClickButton();
    ASSERT_TRUE(boxes_.Boxes().empty()) << boxes_.Boxes()[0].Text;
    const ODrawPanel& panel = Panel();
    ASSERT_EQ(panel.Glyphs.size(), 17u);
    EXPECT_TRUE(TilesOneRow(panel.Glyphs));
    EXPECT_TRUE(AllAsTallAsTheFirst(panel.Glyphs));
    EXPECT_LE(RowEnd(panel.Glyphs), 450);
    EXPECT_EQ(panel.Bitmap->Surface().GetPixel(449, 149), White);

    screen_.MouseMove(panel.Glyphs[3].BoxLeft, 5);
    Wait(1000);
    EXPECT_TRUE(boxes_.Boxes().empty());
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(panel.Glyphs.size(), 17u);
}

// With no fonts every box is empty; with only a Latin font the glyphs it lacks are drawn as its
// missing-glyph shape, so they take room.
TEST_P(FontFaultTest, BoxesAreEmptyOnlyWithoutAnyFont) {
    ClickButton();
    int width = 0;
    for (const ODrawPanel::Item& item : Panel().Glyphs)
        width += item.BoxWidth;
    EXPECT_EQ(width == 0, GetParam().Files.empty());
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontFaultTest,
                         ::testing::Values(FontCase{"none", {}},
                                           FontCase{"latin_only", {DejaVuSans}}),
                         [](const auto& param) { return std::string(param.param.Name); });
