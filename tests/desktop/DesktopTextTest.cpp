// The program with the desktop's text settings, as the window system reports them.
#include "gdi/FontSystem.h"
#include "support/ProgramFixture.h"

#include <optional>
#include <ostream>
#include <string>

namespace {

struct DesktopCase {
    const char* Name;
    std::optional<gdi::SubpixelOrder> Subpixels;
    bool Fringed; // whether the strip shows subpixel colour fringes
};

void PrintTo(const DesktopCase& desktopCase, std::ostream* out) {
    *out << desktopCase.Name;
}

class DesktopTextTest : public ProgramFixture, public ::testing::WithParamInterface<DesktopCase> {
protected:
    void SetUp() override {
        gdi::DesktopTextSettings settings;
        settings.Subpixels = GetParam().Subpixels;
        screen_.SetTextSettings(settings);
        ProgramFixture::SetUp();
    }
};

// The strip's glyphs are drawn in shades (r, 140, 140) on white: grayscale blends keep green and
// blue equal, subpixel blends part them.
int PixelsWithGreenAndBlueApart(const gdi::Surface& surface) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y)
        for (int x = 0; x < surface.Width(); ++x) {
            const gdi::COLORREF pixel = surface.GetPixel(x, y);
            count += gdi::GetGValue(pixel) != gdi::GetBValue(pixel) ? 1 : 0;
        }
    return count;
}

} // namespace

TEST_P(DesktopTextTest, TheStripFollowsTheDesktopsSubpixelOrderUntilTheProgramEnds) {
    EXPECT_EQ(gdi::FontSystem::Current().DesktopSettings().Subpixels, GetParam().Subpixels);
    ClickButton();
    ASSERT_EQ(Panel().Glyphs.size(), 17u);
    EXPECT_EQ(PixelsWithGreenAndBlueApart(Panel().Bitmap->Surface()) > 0, GetParam().Fringed);
    platform_.reset();
    EXPECT_EQ(gdi::FontSystem::Current().DesktopSettings(), gdi::DesktopTextSettings{});
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, DesktopTextTest,
    ::testing::Values(DesktopCase{"unsaid", std::nullopt, false},
                      DesktopCase{"grayscale", gdi::SubpixelOrder::None, false},
                      DesktopCase{"rgb", gdi::SubpixelOrder::Rgb, true},
                      DesktopCase{"vbgr", gdi::SubpixelOrder::VerticalBgr, true}),
    [](const ::testing::TestParamInfo<DesktopCase>& param) {
        return std::string(param.param.Name);
    });
