#pragma once

#include <cstdint>
#include <optional>

namespace wsi::x11 {

// How a TrueColor visual lays out a pixel in memory, and the conversion of the program's
// 0x00RRGGBB pixels to it. Channels of up to 8 bits take the colour's top bits; wider ones (30-bit
// screens) repeat its top bits below. Bits of the depth outside the three channels (the alpha of
// a 32-bit visual) are set, so that the window is opaque to a compositor.
class PixelFormat {
public:
    // Nothing when the layout is not one this converter handles: 16 or 32 bits per pixel, each
    // mask one run of 1 to 16 bits within the depth.
    static std::optional<PixelFormat> Make(int depth, int bitsPerPixel, std::uint32_t redMask,
                                           std::uint32_t greenMask, std::uint32_t blueMask,
                                           bool mostSignificantByteFirst);

    int BytesPerPixel() const { return bytesPerPixel_; }
    // The program's pixels are the server's as they are: rows can be copied.
    bool IsIdentity() const { return identity_; }

    std::uint32_t Convert(std::uint32_t rgb) const;
    // Writes `count` pixels to `out`, BytesPerPixel() bytes each, in the server's byte order.
    void ConvertRow(const std::uint32_t* rgb, int count, std::uint8_t* out) const;

private:
    struct Channel {
        int Shift = 0;
        int Bits = 0;
    };

    static std::uint32_t Scale(std::uint32_t value, Channel channel);

    int bytesPerPixel_ = 4;
    bool swapBytes_ = false;
    bool identity_ = false;
    Channel red_;
    Channel green_;
    Channel blue_;
    std::uint32_t opaque_ = 0;
};

} // namespace wsi::x11
