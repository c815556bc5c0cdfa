/*
 * Helpers that check the layout of a row of glyph boxes and find where it ends; an empty list
 * passes both checks and ends at 0.
 */
#include "support/GlyphRow.h"

#include <cstddef>

::testing::AssertionResult TilesOneRow(const std::vector<ODrawPanel::Item>& glyphs) {
    // Holds where the next box must start: widths of 10 and 12 call for left edges at 0 and 10 and
    // a third box at 22. A width of zero is accepted.
    int x = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const ODrawPanel::Item& box = glyphs[i];
        if (box.BoxLeft != x || box.BoxTop != 0 || box.BoxWidth < 0)
            return ::testing::AssertionFailure()
                   << "glyph " << i << " is at (" << box.BoxLeft << ", " << box.BoxTop
                   << ") with width " << box.BoxWidth << ", not at (" << x << ", 0)";
        x += box.BoxWidth;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AllAsTallAsTheFirst(const std::vector<ODrawPanel::Item>& glyphs) {
    for (std::size_t i = 1; i < glyphs.size(); ++i)
        if (glyphs[i].BoxHeight != glyphs.front().BoxHeight)
            return ::testing::AssertionFailure() << "glyph " << i << " is " << glyphs[i].BoxHeight
                                                 << " high, the first " << glyphs.front().BoxHeight;
    return ::testing::AssertionSuccess();
}

int RowEnd(const std::vector<ODrawPanel::Item>& glyphs) {
    // Calling back() on an empty vector is undefined, so emptiness is tested first.
    return glyphs.empty() ? 0 : glyphs.back().BoxLeft + glyphs.back().BoxWidth;
}
