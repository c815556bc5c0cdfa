/*
 * Resizes bitmaps and reads their pixels back to see what stays of the old picture and what fills
 * the new area. The canvas tests set pen, brush and font, then look at what Handle() has put into
 * the device context or at the pixels drawn. The font tests check how point sizes become pixel
 * heights.
 */
#include "vcl/graphics/TBitmap.h"
#include "vcl/graphics/TCanvas.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

constexpr gdi::COLORREF White = gdi::RGB(255, 255, 255);

// Every pixel of `rect` on the bitmap has `color`.
bool AllPixels(const TBitmap& bitmap, const gdi::RECT& rect, gdi::COLORREF color) {
    // Right and bottom are exclusive, so {0, 0, 10, 10} covers 0 to 9; an empty rectangle passes
    // without reading a pixel.
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (bitmap.Surface().GetPixel(x, y) != color)
                return false;
    return true;
}

} // namespace

TEST(BitmapTest, WithoutCanvasNewAreaIsWhite) {
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetWidth(10);
    bitmap.SetHeight(10);
    EXPECT_EQ(bitmap.Width(), 10);
    EXPECT_EQ(bitmap.Height(), 10);
    EXPECT_TRUE(AllPixels(bitmap, {0, 0, 10, 10}, White));
}

TEST(BitmapTest, GrowingKeepsOldPictureTopLeftAndFillsWithCanvasBrush) {
    TBitmap bitmap;
    bitmap.SetSize(4, 3);
    bitmap.Surface().SetPixel(3, 2, gdi::RGB(1, 2, 3));
    // Set only after the first sizing, so the old 4 by 3 area stays white and red marks just what
    // the growth added.
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.SetSize(6, 5);
    EXPECT_EQ(bitmap.Surface().GetPixel(3, 2), gdi::RGB(1, 2, 3));
    // Stops at column 2, since column 3 holds the marked pixel.
    EXPECT_TRUE(AllPixels(bitmap, {0, 0, 3, 3}, White));
    EXPECT_TRUE(AllPixels(bitmap, {4, 0, 6, 5}, gdi::RGB(255, 0, 0)));
    EXPECT_TRUE(AllPixels(bitmap, {0, 3, 6, 5}, gdi::RGB(255, 0, 0)));
}

TEST(BitmapTest, SameSizeChangesNothingAndShrinkingCrops) {
    TBitmap bitmap;
    bitmap.SetSize(5, 5);
    bitmap.Surface().SetPixel(1, 1, gdi::RGB(9, 9, 9));
    // Red would show if setting the same width or height filled the picture again.
    bitmap.Canvas()->Brush()->SetColor(clRed);
    bitmap.SetWidth(5);
    bitmap.SetHeight(5);
    EXPECT_TRUE(AllPixels(bitmap, {2, 2, 5, 5}, White));
    bitmap.SetSize(2, 2);
    EXPECT_EQ(bitmap.Surface().GetPixel(1, 1), gdi::RGB(9, 9, 9));
    EXPECT_EQ(bitmap.Width(), 2);
}

TEST(BitmapTest, CanvasStillDrawsAfterResize) {
    TBitmap bitmap;
    bitmap.SetSize(2, 2);
    // Takes a device context while the bitmap is 2 by 2; the fill below lies wholly outside that
    // size, so it must reach the resized surface.
    bitmap.Canvas()->Handle();
    bitmap.SetSize(20, 20);
    bitmap.Canvas()->Brush()->SetColor(clBlue);
    bitmap.Canvas()->FillRect({15, 15, 20, 20});
    EXPECT_TRUE(AllPixels(bitmap, {15, 15, 20, 20}, gdi::RGB(0, 0, 255)));
}

TEST(CanvasTest, RefreshDeselectsAndHandleSelectsCurrentSettings) {
    TBitmap bitmap;
    bitmap.SetSize(8, 8);
    TCanvas& canvas = *bitmap.Canvas();
    canvas.Font()->SetColor(clRed);
    canvas.Brush()->SetColor(clBlue);
    gdi::HDC dc = canvas.Handle();
    EXPECT_EQ(dc->TextColor(), gdi::RGB(255, 0, 0));
    EXPECT_EQ(dc->BkColor(), gdi::RGB(0, 0, 255));
    EXPECT_EQ(dc->BkMode(), gdi::OPAQUE);
    EXPECT_EQ(dc->SelectedFont(), canvas.Font()->LogFont());

    canvas.Refresh();
    EXPECT_EQ(dc->SelectedFont(), gdi::StockFont());
    EXPECT_EQ(dc->SelectedBrush(), gdi::StockBrush());

    canvas.Font()->SetSize(13);
    canvas.Font()->SetColor(clGreen);
    // 13 points at 96 ppi are 13 * 96 / 72 = 17.33 pixels, rounded to 17 and kept negative.
    EXPECT_EQ(canvas.Handle()->SelectedFont().Height, -17);
    EXPECT_EQ(dc->TextColor(), gdi::RGB(0, 128, 0));
}

TEST(CanvasTest, ClearBrushIsTransparentWhiteAndFillsNothing) {
    TBitmap bitmap;
    bitmap.SetSize(6, 6);
    TCanvas& canvas = *bitmap.Canvas();
    canvas.Brush()->SetColor(clRed);
    canvas.Brush()->SetStyle(bsClear);
    // Choosing the clear style has replaced the red set just before it.
    EXPECT_EQ(canvas.Brush()->Color(), clWhite);
    EXPECT_EQ(canvas.Handle()->BkMode(), gdi::TRANSPARENT);

    canvas.Pen()->SetColor(clBlack);
    canvas.Rectangle(1, 1, 5, 5);
    const gdi::COLORREF black = gdi::RGB(0, 0, 0);
    // The rectangle's right and bottom are exclusive, so its outline runs along rows and columns 1
    // and 4, with 2 and 3 inside.
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(bitmap.Surface().GetPixel(i, 1), black);
        EXPECT_EQ(bitmap.Surface().GetPixel(i, 4), black);
        EXPECT_EQ(bitmap.Surface().GetPixel(1, i), black);
        EXPECT_EQ(bitmap.Surface().GetPixel(4, i), black);
    }
    EXPECT_TRUE(AllPixels(bitmap, {2, 2, 4, 4}, White));
    EXPECT_TRUE(AllPixels(bitmap, {5, 0, 6, 6}, White));
    EXPECT_TRUE(AllPixels(bitmap, {0, 5, 6, 6}, White));
}

TEST(FontTest, PointsBecomeRoundedPixelHeightsAtTheFontsResolution) {
    struct Case {
        int ppi;
        int points;
        int height;
    };
    // 13 * 144 / 72 is exactly 26, while 13 * 120 / 72 = 21.67 rounds to 22 and 8 * 96 / 72 =
    // 10.67 to 11.
    const Case cases[] = {{96, 13, -17}, {144, 13, -26}, {120, 13, -22}, {96, 8, -11}};
    for (const Case& c : cases) {
        TFont font;
        font.SetPixelsPerInch(c.ppi);
        font.SetSize(c.points);
        EXPECT_EQ(font.Height(), c.height) << c.ppi << " ppi, " << c.points << " pt";
        // The points set must come back although the height is rounded: 17 pixels at 96 ppi are
        // 12.75 points.
        EXPECT_EQ(font.Size(), c.points);
    }
}

TEST(FontTest, NewFontTakesTheSubstitutedDialogFace) {
    TFont font;
    EXPECT_EQ(font.Name(), "Tahoma");
    EXPECT_EQ(font.Height(), -11);
    EXPECT_EQ(font.Color(), clWindowText);
}
