/*
 * Checks that NetWmIcon flattens a picture into one list of 32-bit values, width and height first,
 * and throws when the size and the pixel count disagree.
 */
#include "wsi/x11/NetWmIcon.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using base::IconImage;
using wsi::x11::NetWmIcon;

TEST(NetWmIconTest, IsTheSizeThenThePixelsRowByRowWithTheirAlphaAsIs) {
    const base::IconImage icon{
        3, 2, {0xFF102030, 0x80FFFFFF, 0x00000000, 0x7F010203, 0xFFFFFFFF, 1}};
    const std::vector<std::uint32_t> expected{3,          2,          0xFF102030, 0x80FFFFFF,
                                              0x00000000, 0x7F010203, 0xFFFFFFFF, 1};
    EXPECT_EQ(NetWmIcon(icon), expected);
}

TEST(NetWmIconTest, OnePixel) {
    EXPECT_EQ(NetWmIcon({1, 1, {0xFFABCDEF}}), (std::vector<std::uint32_t>{1, 1, 0xFFABCDEF}));
}

TEST(NetWmIconTest, RefusesPicturesWhosePixelsDoNotMatchTheirSize) {
    // A matching product is not enough: -1 x -4 equals the 4 pixels given and 4 x 0 equals none,
    // yet both are refused. 0x10000 x 0x10000 is 2^32, which does not fit in 32 bits.
    const base::IconImage pictures[] = {
        {0, 0, {}}, {2, 2, {1, 2, 3}}, {2, 2, {1, 2, 3, 4, 5}}, {-1, -4, {1, 2, 3, 4}},
        {4, 0, {}}, {0, 4, {}},        {0x10000, 0x10000, {1}},
    };
    for (const base::IconImage& picture : pictures) {
        EXPECT_THROW(NetWmIcon(picture), std::invalid_argument)
            << picture.Width << " x " << picture.Height << ", " << picture.Pixels.size();
    }
}

} // namespace
