/*
 * Checks the list of glyph records a strip panel holds, and the bitmap it starts with. Each test
 * builds its own panel on a null pointer, so no form or window is involved. Text goes in through
 * AppendText, edits go through SetItemFontSize and SetItemColor, and the results are read from the
 * public Glyphs vector. Redraw is never called here, so the records keep the values they were
 * created with.
 */
#include "strip/ODrawPanel.h"
#include "support/SampleText.h"

#include <gtest/gtest.h>
#include <vector>

using vcl::TColor;

namespace {

std::vector<std::uint16_t> Codes(const ODrawPanel& panel) {
    std::vector<std::uint16_t> codes;
    for (const ODrawPanel::Item& item : panel.Glyphs)
        codes.push_back(item.Code);
    return codes;
}

} // namespace

TEST(GlyphListTest, AppendTextMakesOneRecordPerCodeUnitWithDefaults) {
    ODrawPanel panel(nullptr);
    panel.AppendText(std::u16string(SampleText));
    // Punctuation gets records too (0xFF0C, 0x3002), and 0x5929 stands at both index 0 and 4, so
    // repeated characters are not merged.
    const std::vector<std::uint16_t> expected{0x5929, 0x5916, 0x6709, 0x85CD, 0x5929, 0xFF0C,
                                              0x89C6, 0x91CE, 0x5BBD, 0x5E7F, 0x65E0, 0x9650,
                                              0x3002, 0x306B, 0x3061, 0x307B, 0x3093};
    EXPECT_EQ(Codes(panel), expected);
    for (const ODrawPanel::Item& item : panel.Glyphs) {
        EXPECT_EQ(item.FontSize, 9);
        EXPECT_EQ(item.Color, TColor(0));
        EXPECT_EQ(item.BoxLeft, 0);
        EXPECT_EQ(item.BoxWidth, 0);
    }
}

TEST(GlyphListTest, AppendAddsBehindAndKeepsWhatIsThere) {
    ODrawPanel panel(nullptr);
    panel.AppendText(u"ab");
    panel.SetItemColor(1, vcl::clRed);
    panel.AppendText(u"");
    EXPECT_EQ(panel.Glyphs.size(), 2u);
    // One character beyond 16 bits becomes two records: 0x1F600 less 0x10000 is 0xF600, which
    // splits into 0xD83D and 0xDE00.
    panel.AppendText(u"\U0001F600");
    EXPECT_EQ(Codes(panel), (std::vector<std::uint16_t>{'a', 'b', 0xD83D, 0xDE00}));
    EXPECT_EQ(panel.Glyphs[1].Color, vcl::clRed);

    panel.Glyphs.clear();
    panel.AppendText(u"z");
    EXPECT_EQ(Codes(panel), (std::vector<std::uint16_t>{'z'}));
}

TEST(GlyphListTest, EditsOutsideTheListChangeNothing) {
    ODrawPanel panel(nullptr);
    panel.SetItemFontSize(0, 13);
    panel.SetItemColor(-1, vcl::clRed);
    EXPECT_TRUE(panel.Glyphs.empty());

    panel.AppendText(u"xy");
    // With two records the valid indices are 0 and 1, so 2 is the first one past the end.
    for (int index : {-1, 2, 1000}) {
        panel.SetItemFontSize(index, 40);
        panel.SetItemColor(index, vcl::clRed);
    }
    for (const ODrawPanel::Item& item : panel.Glyphs) {
        EXPECT_EQ(item.FontSize, 9);
        EXPECT_EQ(item.Color, TColor(0));
    }
    panel.SetItemFontSize(1, 13);
    panel.SetItemColor(1, TColor(0x008C8C7D));
    EXPECT_EQ(panel.Glyphs[1].FontSize, 13);
    EXPECT_EQ(panel.Glyphs[1].Color, TColor(0x008C8C7D));
    EXPECT_EQ(panel.Glyphs[0].FontSize, 9);
}

TEST(GlyphListTest, NewPanelHasAWhiteTenByTenBitmap) {
    ODrawPanel panel(nullptr);
    ASSERT_NE(panel.Bitmap, nullptr);
    EXPECT_EQ(panel.Bitmap->Width(), 10);
    EXPECT_EQ(panel.Bitmap->Height(), 10);
    EXPECT_EQ(panel.Bitmap->PixelFormat(), vcl::pf24bit);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_EQ(panel.Bitmap->Surface().GetPixel(x, y), gdi::RGB(255, 255, 255));
    EXPECT_EQ(panel.HoveredIndex(), -1);
}
