/*
 * Runs the program on headless screens of four resolutions and checks what scales with them. The
 * form, its font and Button1 follow the resolution, while the strip panel and its bitmap keep
 * their pixel sizes. Glyph cells follow it too, because their type size is given in points. Each
 * test takes its screen and expected numbers from one ScreenCase.
 */
#include "gdi/FontSystem.h"
#include "gdi/RealisedFont.h"
#include "support/ProgramFixture.h"
#include "vcl/graphics/TFont.h"

#include <ostream>

using namespace vcl;

namespace {

// What the main form looks like on a screen of one resolution: the stored layout (made at
// 96 ppi) scaled to it, and the strip's glyph cells in 13-point type at that resolution.
struct ScreenCase {
    int PixelsPerInch;
    gdi::SIZE ClientSize;
    int FontHeight;
    // Position and size are rounded apart. At 120 ppi the top 13 becomes 16 and the height 33
    // becomes 41, so the bottom is 57, although 46 scaled by itself is 57.5.
    gdi::RECT Button1;
    // Points times ppi over 72, rounded: 13 at 96 ppi is 17.33 and gives 17, at 120 ppi 21.67 and
    // gives 22.
    int GlyphPixels; // 13 points in pixels
};

// GoogleTest prints the parameter with this instead of dumping its bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.PixelsPerInch << " ppi";
}

class HighDpiTest : public ProgramFixture, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The screen needs its resolution at construction; GetParam is static, so it can be called
    // before the parameter base is built.
    HighDpiTest() : ProgramFixture(wsi::HeadlessOptions{GetParam().PixelsPerInch}) {}

    // The height of the glyph cells a font of this many points gets at this resolution.
    static int CellHeight(const TFont& font) {
        return gdi::FontSystem::Current().Realise(font.LogFont()).Metrics().Height;
    }
};

} // namespace

TEST_P(HighDpiTest, StoredLayoutFollowsTheScreenAndThePanelKeepsItsPixels) {
    const ScreenCase& c = GetParam();
    EXPECT_EQ(Form1->PixelsPerInch(), c.PixelsPerInch);
    EXPECT_EQ(Window().ClientSize(), c.ClientSize);
    EXPECT_EQ(Form1->ClientWidth(), c.ClientSize.cx);
    EXPECT_EQ(Form1->ClientHeight(), c.ClientSize.cy);
    EXPECT_EQ(Form1->Font()->Height(), c.FontHeight);
    EXPECT_EQ(Form1->Button1->BoundsRect(), c.Button1);
    EXPECT_EQ(Form1->Button1->Font()->Height(), c.FontHeight);
    EXPECT_EQ(Panel().BoundsRect(), (gdi::RECT{0, 0, 450, 150}));
    EXPECT_EQ(Panel().Bitmap->Width(), 10) << "the white square is not scaled either";
}

TEST_P(HighDpiTest, GlyphCellsAfterAClickAreThirteenPointsAtTheScreensResolution) {
    TFont font;
    font.SetPixelsPerInch(GetParam().PixelsPerInch);
    font.SetSize(13);
    // A negative height measures the characters without internal leading, so the cell height is
    // asked of the realised font next.
    ASSERT_EQ(font.Height(), -GetParam().GlyphPixels);
    const int cellHeight = CellHeight(font);
    ClickButton();
    ASSERT_EQ(Panel().Glyphs.size(), 17u);
    for (const ODrawPanel::Item& item : Panel().Glyphs) {
        EXPECT_EQ(item.BoxHeight, cellHeight) << "glyph " << item.Code;
        EXPECT_GT(item.BoxWidth, 0) << "glyph " << item.Code;
    }
    // The click replaces the 10-pixel square with a bitmap of the panel's full size.
    EXPECT_EQ(Panel().Bitmap->Width(), 450);
    EXPECT_EQ(Panel().Bitmap->Height(), 150);
}

TEST_P(HighDpiTest, SpaceClicksTheFocusedButtonAtEveryResolution) {
    // The button must already hold the focus, since the key goes to whichever control has it.
    EXPECT_TRUE(Form1->Button1->Focused());
    screen_.PressKey(wsi::Key::Space);
    Settle();
    EXPECT_EQ(Panel().Glyphs.size(), 17u);
    EXPECT_TRUE(Form1->Timer1->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Screens, HighDpiTest,
                         ::testing::Values(ScreenCase{96, {572, 54}, -11, {448, 13, 537, 46}, 17},
                                           ScreenCase{102, {608, 57}, -12, {476, 14, 571, 49}, 18},
                                           ScreenCase{120, {715, 68}, -14, {560, 16, 671, 57}, 22},
                                           ScreenCase{144, {858, 81}, -17, {672, 20, 806, 70}, 26}),
                         [](const ::testing::TestParamInfo<ScreenCase>& screen) {
                             // GoogleTest wants names that are unique and made of letters, digits
                             // and underscores, such as "96ppi".
                             return std::to_string(screen.param.PixelsPerInch) + "ppi";
                         });
