/*
 * Turns a group icon resource into pixels in three steps: ReadGroup and ChooseEntry pick one image
 * from the group's directory, ReadDibLayout checks that image's header and works out where its
 * parts lie, and DecodeDib walks the rows. The helpers that read pixels do no bounds checks of
 * their own, so a DibLayout must have come from ReadDibLayout for the same bytes. Each failure
 * ends in nullopt, and no other entry of the group is tried.
 */
#include "vcl/resources/IconLoader.h"

#include <algorithm>
#include <cstddef>
#include <tuple>
#include <vector>

namespace vcl {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Callers check the length first.
std::uint16_t ReadU16(Bytes b, std::size_t at) {
    // Little-endian whatever the host: bytes 20 01 (hex) give 0x0120.
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}
std::uint32_t ReadU32(Bytes b, std::size_t at) {
    return ReadU16(b, at) | (std::uint32_t(ReadU16(b, at + 2)) << 16);
}
std::int32_t ReadI32(Bytes b, std::size_t at) {
    return std::int32_t(ReadU32(b, at));
}

constexpr std::size_t GroupHeaderSize = 6;
constexpr std::size_t GroupEntrySize = 14;
constexpr std::size_t InfoHeaderSize = 40;
constexpr int MaxIconSide = 256;

struct GroupEntry {
    int Width = 0;
    int Height = 0;
    int BitCount = 0;
    std::uint16_t Id = 0;
};

std::vector<GroupEntry> ReadGroup(Bytes group) {
    // An icon directory starts with a reserved 0 and the type 1; anything else is refused.
    if (group.size() < GroupHeaderSize || ReadU16(group, 0) != 0 || ReadU16(group, 2) != 1)
        return {};
    const std::size_t count = ReadU16(group, 4);
    // A directory shorter than its count promises is refused whole, so every subspan below stays
    // in range.
    if (group.size() < GroupHeaderSize + count * GroupEntrySize)
        return {};
    std::vector<GroupEntry> entries;
    for (std::size_t i = 0; i < count; ++i) {
        const Bytes e = group.subspan(GroupHeaderSize + i * GroupEntrySize, GroupEntrySize);
        // A stored side of 0 means 256.
        entries.push_back({e[0] ? e[0] : 256, e[1] ? e[1] : 256, ReadU16(e, 6), ReadU16(e, 12)});
    }
    return entries;
}

// The 32 x 32 entry with the most colours, else the largest.
std::optional<GroupEntry> ChooseEntry(const std::vector<GroupEntry>& entries) {
    // Tuples compare left to right: a 32 x 32 image at 8 bits beats a 256 x 256 one at 32 bits,
    // and bit count only decides between equal areas.
    const auto rank = [](const GroupEntry& e) {
        const bool preferred = e.Width == 32 && e.Height == 32;
        return std::tuple(preferred, e.Width * e.Height, e.BitCount);
    };
    const auto best = std::ranges::max_element(
        entries, [&](const GroupEntry& a, const GroupEntry& b) { return rank(a) < rank(b); });
    // An empty list, which is also how ReadGroup reports a bad directory, ends here.
    if (best == entries.end())
        return std::nullopt;
    return *best;
}

// Offsets count bytes from the start of the DIB, strides count bytes per row, and PaletteSize
// counts four-byte entries.
struct DibLayout {
    int Width = 0;
    int Height = 0; // of the picture: half the stored height, which counts the mask too
    int BitCount = 0;
    std::size_t PaletteAt = 0;
    std::size_t PaletteSize = 0;
    std::size_t ColourAt = 0;
    std::size_t ColourStride = 0;
    std::size_t MaskAt = 0;
    std::size_t MaskStride = 0;
};

bool SupportedBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 24 || bits == 32;
}

// Rows are padded to whole 32-bit words: 17 pixels at 24 bits take 51 bytes, and (408 + 31) / 32 *
// 4 gives 52.
std::size_t RowStride(int width, int bits) {
    return (std::size_t(width) * std::size_t(bits) + 31) / 32 * 4;
}

// Where the parts of the image lie, once its header has been checked against its size.
std::optional<DibLayout> ReadDibLayout(Bytes dib) {
    if (dib.size() < InfoHeaderSize)
        return std::nullopt;
    const std::uint32_t headerSize = ReadU32(dib, 0);
    const std::int32_t width = ReadI32(dib, 4);
    const std::int32_t storedHeight = ReadI32(dib, 8);
    const int bits = ReadU16(dib, 14);
    const std::uint32_t coloursUsed = ReadU32(dib, 32);
    // These limits also keep the offset sums below small enough not to overflow. PNG data fails
    // here, since its signature read as a header size is over a billion. The shift is reached only
    // for 8 bits or fewer.
    const bool sane = headerSize >= InfoHeaderSize && headerSize <= dib.size() && width >= 1 &&
                      width <= MaxIconSide && storedHeight >= 2 &&
                      storedHeight <= 2 * MaxIconSide && storedHeight % 2 == 0 &&
                      ReadU16(dib, 12) == 1 && ReadU32(dib, 16) == 0 && SupportedBitCount(bits) &&
                      coloursUsed <= 256 && (bits > 8 || coloursUsed <= (1u << bits));
    if (!sane)
        return std::nullopt;
    DibLayout l;
    l.Width = width;
    l.Height = storedHeight / 2;
    l.BitCount = bits;
    l.PaletteAt = headerSize;
    // Zero colours used means a full palette at 8 bits or fewer, so 16 entries at 4 bits. Deeper
    // images may still store a palette, which has to be skipped to reach the pixels.
    l.PaletteSize = (bits <= 8 && coloursUsed == 0) ? (std::size_t(1) << bits) : coloursUsed;
    l.ColourAt = l.PaletteAt + 4 * l.PaletteSize;
    l.ColourStride = RowStride(width, bits);
    l.MaskAt = l.ColourAt + l.ColourStride * std::size_t(l.Height);
    l.MaskStride = RowStride(width, 1);
    // For 32 x 32 at 4 bits the colours start at 40 + 64 = 104, the mask at 104 + 512 = 616, and
    // 744 bytes are needed. The mask must be present even when alpha makes it unused.
    if (dib.size() < l.MaskAt + l.MaskStride * std::size_t(l.Height))
        return std::nullopt;
    return l;
}

std::uint32_t Argb(std::uint32_t alpha, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (alpha << 24) | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
}

// A palette entry, or black for an index past the stored colours.
std::uint32_t PaletteColour(Bytes dib, const DibLayout& l, std::size_t index) {
    if (index >= l.PaletteSize)
        return Argb(0xFF, 0, 0, 0);
    // Entries are stored blue, green, red; the fourth byte is ignored.
    const Bytes bgr = dib.subspan(l.PaletteAt + 4 * index, 3);
    return Argb(0xFF, bgr[2], bgr[1], bgr[0]);
}

// The stored colour of pixel x of a colour row, opaque unless the format carries alpha.
std::uint32_t StoredColour(Bytes dib, const DibLayout& l, Bytes row, int x) {
    const auto ux = std::size_t(x);
    if (l.BitCount == 32)
        return Argb(row[4 * ux + 3], row[4 * ux + 2], row[4 * ux + 1], row[4 * ux]);
    if (l.BitCount == 24)
        return Argb(0xFF, row[3 * ux + 2], row[3 * ux + 1], row[3 * ux]);
    const auto bits = std::size_t(l.BitCount);
    const std::size_t bitPos = ux * bits;
    // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 shifts by 4 and pixel 1 by
    // 0; at 1 bit, pixel 10 is in byte 1, shifted by 5.
    const unsigned shift = unsigned(8 - bits - bitPos % 8);
    const std::size_t index = (row[bitPos / 8] >> shift) & ((1u << bits) - 1);
    return PaletteColour(dib, l, index);
}

bool Masked(Bytes maskRow, int x) {
    return (maskRow[std::size_t(x) / 8] & (0x80 >> (x % 8))) != 0;
}

// 32-bit images that leave every alpha at zero predate alpha and rely on the mask.
bool CarriesAlpha(Bytes dib, const DibLayout& l) {
    if (l.BitCount != 32)
        return false;
    const Bytes colour = dib.subspan(l.ColourAt, l.ColourStride * std::size_t(l.Height));
    // Alpha is the fourth byte of each pixel, and 32-bit rows have no padding, so steps of 4 stay
    // aligned across rows.
    for (std::size_t i = 3; i < colour.size(); i += 4) {
        if (colour[i] != 0)
            return true;
    }
    return false;
}

base::IconImage DecodeDib(Bytes dib, const DibLayout& l) {
    // Decided once for the whole image, because in an image with real alpha a single zero just
    // means a transparent pixel.
    const bool alpha = CarriesAlpha(dib, l);
    base::IconImage image{l.Width, l.Height, {}};
    image.Pixels.reserve(std::size_t(l.Width) * std::size_t(l.Height));
    for (int y = 0; y < l.Height; ++y) {
        const auto stored = std::size_t(l.Height - 1 - y); // rows are kept bottom-up
        const Bytes row = dib.subspan(l.ColourAt + stored * l.ColourStride, l.ColourStride);
        const Bytes mask = dib.subspan(l.MaskAt + stored * l.MaskStride, l.MaskStride);
        for (int x = 0; x < l.Width; ++x) {
            std::uint32_t pixel = StoredColour(dib, l, row, x);
            // Without alpha the mask decides: a set bit gives a fully transparent pixel, a clear
            // one is forced opaque, which 32-bit pixels with zero alpha need in order to show.
            if (!alpha)
                pixel = Masked(mask, x) ? 0 : (pixel | 0xFF000000u);
            image.Pixels.push_back(pixel);
        }
    }
    return image;
}

} // namespace

std::optional<base::IconImage> LoadIconImage(const ResourceTable& table, const ResourceId& name) {
    const auto group = table.FindResource(RT_GROUP_ICON, name);
    if (!group)
        return std::nullopt;
    const auto entry = ChooseEntry(ReadGroup(*group));
    if (!entry)
        return std::nullopt;
    // The directory entry only leads to the image by its id; the size used for decoding comes from
    // the DIB's own header.
    const auto dib = table.FindResource(RT_ICON, entry->Id);
    if (!dib)
        return std::nullopt;
    const auto layout = ReadDibLayout(*dib);
    if (!layout)
        return std::nullopt;
    return DecodeDib(*dib, *layout);
}

} // namespace vcl
