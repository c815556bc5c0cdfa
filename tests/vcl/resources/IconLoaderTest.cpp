/*
 * Feeds LoadIconImage icon groups and images built byte by byte, and compares the decoded pixels.
 * Group and Dib lay out the binary forms, IconTable keeps them alive and offers them as a resource
 * table, and LoadSingle joins these steps for a single image. The tests cover the embedded icon,
 * each stored depth, the choice among several sizes, and damaged data, which must give no icon.
 */
#include "vcl/resources/IconLoader.h"

#include "EmbeddedTestResources.h"
#include "support/LittleEndian.h"

#include <algorithm>
#include <deque>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A table that owns the bytes its entries refer to, each in a buffer of exactly its size so
// that reading past one is caught.
class IconTable {
public:
    void AddImage(std::uint16_t id, Bytes bytes) { Add(vcl::RT_ICON, id, std::move(bytes)); }
    void AddGroup(Bytes bytes) { Add(vcl::RT_GROUP_ICON, "APP", std::move(bytes)); }
    std::optional<base::IconImage> Load() const {
        // The group is stored as "APP" and asked for as "app", so each load through this class
        // also needs names to match regardless of case.
        return vcl::LoadIconImage(vcl::ResourceTable(entries_), "app");
    }

private:
    void Add(const vcl::ResourceId& type, const vcl::ResourceId& name, Bytes bytes) {
        storage_.push_back(std::move(bytes));
        // Shrinking may move the bytes to another buffer, so it has to come before the entry that
        // refers to them is made.
        storage_.back().shrink_to_fit();
        entries_.push_back({type, name, 0, storage_.back()});
    }

    std::deque<Bytes> storage_;
    std::vector<vcl::ResourceEntry> entries_;
};

struct GroupItem {
    int Side; // 256 is stored as 0
    int BitCount;
    std::uint16_t Id;
};

// Lays out a group resource: a 6-byte header with type 1 and the entry count, then 14 bytes per
// entry with width, height, planes, bit count and, at offset 12, the image id. What isn't set
// stays zero, including the image size at offset 8.
Bytes Group(const std::vector<GroupItem>& items) {
    Bytes b(6 + 14 * items.size());
    PutU16(b, 2, 1);
    PutU16(b, 4, std::uint32_t(items.size()));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::size_t at = 6 + 14 * i;
        // The narrowing to one byte is what turns 256 into 0.
        b[at] = b[at + 1] = std::uint8_t(items[i].Side);
        PutU16(b, at + 4, 1);
        PutU16(b, at + 6, std::uint32_t(items[i].BitCount));
        PutU16(b, at + 12, items[i].Id);
    }
    return b;
}

// Bytes in one stored row, rounded up to a multiple of four. Nine pixels of 1 bit give (9 + 31) /
// 32 * 4 = 4, and two of 24 bits give (48 + 31) / 32 * 4 = 8.
std::size_t Stride(int width, int bits) {
    return std::size_t((width * bits + 31) / 32 * 4);
}

// A classic icon DIB. Rows are given top-down, each in its stored byte form without padding.
Bytes Dib(int width, int bits, const std::vector<std::uint32_t>& palette,
          const std::vector<Bytes>& colourRows, const std::vector<Bytes>& maskRows) {
    const int height = int(colourRows.size());
    Bytes b(40 + 4 * palette.size());
    PutU32(b, 0, 40);
    PutU32(b, 4, std::uint32_t(width));
    // An icon's header counts the colour rows and the mask rows together, so the stored height is
    // twice the visible one.
    PutU32(b, 8, std::uint32_t(2 * height));
    PutU16(b, 12, 1);
    PutU16(b, 14, std::uint32_t(bits));
    PutU32(b, 32, std::uint32_t(palette.size()));
    for (std::size_t i = 0; i < palette.size(); ++i)
        PutU32(b, 40 + 4 * i, palette[i]);
    const auto append = [&](const std::vector<Bytes>& rows, std::size_t stride) {
        // A DIB stores its bottom row first, so the rows are appended in reverse; resizing the
        // copy fills the padding with zeros.
        for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
            Bytes padded = *row;
            padded.resize(stride);
            b.insert(b.end(), padded.begin(), padded.end());
        }
    };
    // The colour rows must come before the mask, which has 1 bit per pixel whatever the depth of
    // the image.
    append(colourRows, Stride(width, bits));
    append(maskRows, Stride(width, 1));
    return b;
}

// The group entry claims 32 x 32 at 1 bit whatever image is passed, so the size and depth of the
// result have to come from the image's own header.
std::optional<base::IconImage> LoadSingle(Bytes image) {
    IconTable table;
    table.AddGroup(Group({{32, 32, 1}}));
    table.AddImage(1, std::move(image));
    return table.Load();
}

TEST(LoadIconImageTest, DecodesTheProgramIcon) {
    const auto icon = vcl::LoadIconImage(restest::EmbeddedTestResources(), "MAINICON");
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->Width, 32);
    ASSERT_EQ(icon->Height, 32);
    ASSERT_EQ(icon->Pixels.size(), 32u * 32u);
    // Pixels are stored row by row from the top, each as 0xAARRGGBB, so a shift by 24 leaves the
    // alpha.
    const auto at = [&](int x, int y) { return icon->Pixels[std::size_t(y * 32 + x)]; };
    EXPECT_EQ(at(0, 0) >> 24, 0u); // outside the rounded tile
    EXPECT_EQ(at(31, 31) >> 24, 0u);
    EXPECT_EQ(at(5, 20), 0xFFFF6B6Bu); // inside the coral ring, low on the left
    EXPECT_EQ(at(16, 3) >> 24, 0xFFu); // the tile
    const auto opaque = std::ranges::count_if(icon->Pixels, [](auto p) { return p >> 24 == 0xFF; });
    const auto clear = std::ranges::count_if(icon->Pixels, [](auto p) { return p >> 24 == 0; });
    EXPECT_GT(opaque, 700);
    EXPECT_GT(clear, 50);
}

// Colour bytes are stored blue, green, red: 0x30, 0x20, 0x10, 0x80 reads as 0x80102030. A set mask
// bit makes a pixel clear, with the highest bit for the leftmost pixel, so 0x40 clears the second
// of two. The first case sets both mask bits to show that they don't count once the image has
// alpha of its own.
TEST(LoadIconImageTest, DecodesEachStoredDepth) {
    const std::vector<std::uint32_t> palette = {0x000000, 0x102030, 0xFFFFFF};
    struct Case {
        const char* What;
        Bytes Image;
        std::vector<std::uint32_t> Expected; // top-down
    };
    // In the 4-bit rows the high half of a byte is the left pixel: 0x31 is index 3, past the three
    // colours and so black, then index 1. In the 1-bit row, 0x80, 0x80 sets pixels 0 and 8, and
    // the mask byte 0x01 clears pixel 7.
    const Case cases[] = {
        {"32-bit keeps its alpha and ignores the mask",
         Dib(2, 32, {}, {{0x30, 0x20, 0x10, 0x80, 0, 0, 0xFF, 0xFF}}, {{0xC0}}),
         {0x80102030, 0xFFFF0000}},
        {"32-bit without alpha uses the mask",
         Dib(2, 32, {}, {{0x30, 0x20, 0x10, 0, 0, 0, 0xFF, 0}}, {{0x40}}),
         {0xFF102030, 0}},
        {"24-bit rows are stored bottom-up",
         Dib(2, 24, {}, {{0, 0, 0xFF, 0, 0xFF, 0}, {0xFF, 0, 0, 0xFF, 0xFF, 0xFF}},
             {{0x00}, {0x40}}),
         {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0}},
        {"8-bit", Dib(2, 8, palette, {{1, 2}}, {{0x00}}), {0xFF102030, 0xFFFFFFFF}},
        {"4-bit with a masked pixel",
         Dib(3, 4, palette, {{0x12, 0x70}}, {{0x20}}),
         {0xFF102030, 0xFFFFFFFF, 0}},
        {"4-bit, an index past the palette",
         Dib(2, 4, palette, {{0x31}}, {{0x00}}),
         {0xFF000000, 0xFF102030}},
        {"1-bit",
         Dib(9, 1, {0x000000, 0xFFFFFF}, {{0x80, 0x80}}, {{0x01, 0x00}}),
         {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0,
          0xFFFFFFFF}},
    };
    for (const Case& c : cases) {
        const auto icon = LoadSingle(c.Image);
        ASSERT_TRUE(icon) << c.What;
        EXPECT_EQ(icon->Width * icon->Height, int(c.Expected.size())) << c.What;
        EXPECT_EQ(icon->Pixels, c.Expected) << c.What;
    }
}

TEST(LoadIconImageTest, PrefersThe32PixelImageElseTheLargest) {
    struct Case {
        std::vector<GroupItem> Items;
        std::uint32_t Expected; // each image is one pixel of a colour telling them apart
    };
    // In the first case two images are 32 pixels wide and the deeper one wins, though a 48-pixel
    // one is there. The second has its largest in the middle, so neither the first nor the last
    // entry will do. In the third, the side stored as 0 has to count as 256 to beat 48.
    const Case cases[] = {
        {{{16, 32, 1}, {32, 4, 2}, {32, 32, 3}, {48, 32, 4}}, 0xFF000003},
        {{{16, 32, 1}, {48, 32, 2}, {24, 32, 3}}, 0xFF000002},
        {{{48, 32, 1}, {256, 32, 2}}, 0xFF000002},
    };
    for (const Case& c : cases) {
        IconTable table;
        table.AddGroup(Group(c.Items));
        // The id goes into the blue byte, so image 3 decodes to 0xFF000003. All four images are
        // stored even when the group lists fewer.
        for (std::uint16_t id = 1; id <= 4; ++id)
            table.AddImage(id, Dib(1, 24, {}, {{std::uint8_t(id), 0, 0}}, {{0}}));
        const auto icon = table.Load();
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->Pixels, std::vector<std::uint32_t>{c.Expected});
    }
}

TEST(LoadIconImageTest, BrokenGroupsAndImagesGiveNoIcon) {
    const Bytes good =
        Dib(2, 32, {}, {{1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}}, {{0}, {0}});
    const Bytes goodGroup = Group({{32, 32, 1}});
    // The unchanged image has to load, or the failures below would prove nothing about the one
    // thing each case alters.
    ASSERT_TRUE(LoadSingle(good));
    // Overwrites four bytes at once. At offset 12 that covers two 16-bit fields, planes and then
    // bit count: 0x00100001 means one plane and 16 bits, and 0x00200002 two planes and 32 bits.
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        Bytes b = good;
        PutU32(b, at, value);
        return b;
    };
    const auto cut = [](Bytes b, std::size_t size) {
        b.resize(size);
        return b;
    };
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.resize(good.size());
    Bytes tooManyEntries = goodGroup;
    // Two entries would need 6 + 2 * 14 = 34 bytes, and the group has 20.
    PutU16(tooManyEntries, 4, 2);
    Bytes cursorGroup = goodGroup;
    // The type field is 1 for icons and 2 for cursors.
    PutU16(cursorGroup, 2, 2);

    struct Case {
        const char* What;
        Bytes Group;
        Bytes Image;
    };
    // The good image has 40 + 2 * 8 + 2 * 4 = 64 bytes and a stored height of 4. A width of 256
    // would need 2,048 bytes of colour alone, and the huge widths, heights and colour counts would
    // overflow 32-bit size arithmetic.
    const Case cases[] = {
        {"entry points nowhere", Group({{32, 32, 7}}), good},
        {"group with no entries", Group({}), good},
        {"group cut short", cut(goodGroup, 5), good},
        {"group lists more entries than it holds", tooManyEntries, good},
        {"group of cursors", cursorGroup, good},
        {"empty image", goodGroup, {}},
        {"image cut short in its header", goodGroup, cut(good, 39)},
        {"image cut short in its mask", goodGroup, cut(good, good.size() - 1)},
        {"header larger than the image", goodGroup, patched(0, 0xFFFFFFFF)},
        {"header smaller than the classic one", goodGroup, patched(0, 12)},
        {"zero width", goodGroup, patched(4, 0)},
        {"negative width", goodGroup, patched(4, 0xFFFFFFFE)},
        {"absurd width", goodGroup, patched(4, 0x7FFFFFFF)},
        {"width past the data", goodGroup, patched(4, 256)},
        {"zero height", goodGroup, patched(8, 0)},
        {"odd height", goodGroup, patched(8, 3)},
        {"negative height", goodGroup, patched(8, 0xFFFFFFFC)},
        {"absurd height", goodGroup, patched(8, 0x7FFFFFFE)},
        {"absurd colour count", goodGroup, patched(32, 0xFFFFFFFF)},
        {"compressed", goodGroup, patched(16, 1)},
        {"16-bit", goodGroup, patched(12, 0x00100001)},
        {"two planes", goodGroup, patched(12, 0x00200002)},
        {"stored as PNG", goodGroup, png},
    };
    for (const Case& c : cases) {
        IconTable table;
        table.AddGroup(c.Group);
        table.AddImage(1, c.Image);
        EXPECT_FALSE(table.Load()) << c.What;
    }
    EXPECT_FALSE(IconTable().Load()) << "no group at all";
}

} // namespace
