/*
 * Validates a visual's pixel layout once, then converts colours to it. Make records each channel's
 * shift and width, the bits to keep set and whether bytes need swapping; Convert relies on those
 * checks and builds a pixel as a native integer, and ConvertRow stores it in the server's order or
 * copies the row outright.
 */
#include "wsi/x11/PixelFormat.h"

#include <bit>
#include <cstring>

namespace wsi::x11 {

namespace {

// The channel a mask describes, when it is one run of bits.
bool IsRun(std::uint32_t mask) {
    // With the low zeros shifted out, a run plus one is a single bit: 0x7E0 gives 0x3F + 1 = 0x40,
    // but 0x5 gives 6. A mask of all 32 bits wraps to 0 and is refused.
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

} // namespace

std::optional<PixelFormat> PixelFormat::Make(int depth, int bitsPerPixel, std::uint32_t redMask,
                                             std::uint32_t greenMask, std::uint32_t blueMask,
                                             bool mostSignificantByteFirst) {
    if ((bitsPerPixel != 16 && bitsPerPixel != 32) || depth < 1 || depth > bitsPerPixel)
        return std::nullopt;
    // Shifting a 32-bit value by 32 is undefined, hence the separate case for depth 32.
    const std::uint32_t depthMask = depth == 32 ? 0xFFFFFFFFu : (1u << depth) - 1;
    const std::uint32_t masks[] = {redMask, greenMask, blueMask};
    for (const std::uint32_t mask : masks) {
        if (!IsRun(mask) || (mask & ~depthMask) != 0 || std::popcount(mask) > 16)
            return std::nullopt;
    }
    if ((redMask & greenMask) != 0 || (redMask & blueMask) != 0 || (greenMask & blueMask) != 0)
        return std::nullopt;
    PixelFormat format;
    format.bytesPerPixel_ = bitsPerPixel / 8;
    format.swapBytes_ = mostSignificantByteFirst != (std::endian::native == std::endian::big);
    const auto channel = [](std::uint32_t mask) {
        return Channel{std::countr_zero(mask), std::popcount(mask)};
    };
    format.red_ = channel(redMask);
    format.green_ = channel(greenMask);
    format.blue_ = channel(blueMask);
    // With 8-bit channels in the low 24 bits, depth 32 leaves 0xFF000000 here and depth 24 leaves
    // 0. The first rules out the plain copy, which would not set those bits.
    format.opaque_ = depthMask & ~(redMask | greenMask | blueMask);
    format.identity_ = bitsPerPixel == 32 && !format.swapBytes_ && redMask == 0xFF0000 &&
                       greenMask == 0xFF00 && blueMask == 0xFF && format.opaque_ == 0;
    return format;
}

// Fits an 8-bit value to the channel's width. For 5 bits 0xFF becomes 0xFF >> 3 = 0x1F; for 10
// bits it becomes 0x3FC | 0x3 = 0x3FF, so full intensity stays full at either width.
std::uint32_t PixelFormat::Scale(std::uint32_t value, Channel channel) {
    if (channel.Bits <= 8)
        return (value >> (8 - channel.Bits)) << channel.Shift;
    // Channels are at most 16 bits wide, so one repetition fills the bits below.
    const std::uint32_t wide = (value << (channel.Bits - 8)) | (value >> (16 - channel.Bits));
    return wide << channel.Shift;
}

std::uint32_t PixelFormat::Convert(std::uint32_t rgb) const {
    return Scale((rgb >> 16) & 0xFF, red_) | Scale((rgb >> 8) & 0xFF, green_) |
           Scale(rgb & 0xFF, blue_) | opaque_;
}

void PixelFormat::ConvertRow(const std::uint32_t* rgb, int count, std::uint8_t* out) const {
    if (identity_) {
        std::memcpy(out, rgb, std::size_t(count) * 4);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const std::uint32_t pixel = Convert(rgb[i]);
        if (bytesPerPixel_ == 4) {
            const std::uint32_t stored = swapBytes_ ? __builtin_bswap32(pixel) : pixel;
            // Copying bytes puts no alignment demand on out.
            std::memcpy(out + std::size_t(i) * 4, &stored, 4);
        } else {
            const auto narrow = std::uint16_t(pixel);
            const std::uint16_t stored = swapBytes_ ? __builtin_bswap16(narrow) : narrow;
            std::memcpy(out + std::size_t(i) * 2, &stored, 2);
        }
    }
}

} // namespace wsi::x11
