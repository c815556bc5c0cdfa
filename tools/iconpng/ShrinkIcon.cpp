/*
 * Shrinks a picture by averaging square blocks. ShrinkIcon makes sure the blocks tile the picture
 * exactly, then walks the result row by row and has AverageBlock compute each pixel.
 */
#include "ShrinkIcon.h"

#include <array>
#include <cstdint>
#include <stdexcept>

namespace {

constexpr std::array<int, 3> ColourShifts{16, 8, 0};

// One block's pixels averaged with premultiplied alpha, back to straight alpha, rounded.
std::uint32_t AverageBlock(const base::IconImage& image, int left, int top, int factor) {
    std::array<std::uint64_t, 3> colour{};
    std::uint64_t alpha = 0;
    for (int y = top; y < top + factor; ++y)
        for (int x = left; x < left + factor; ++x) {
            const std::uint32_t pixel = image.Pixels[std::size_t(y) * image.Width + x];
            const std::uint32_t a = pixel >> 24;
            for (std::size_t c = 0; c < colour.size(); ++c)
                colour[c] += ((pixel >> ColourShifts[c]) & 0xFF) * a;
            alpha += a;
        }
    // A fully transparent block has no colour to recover, and the division by alpha below needs a
    // nonzero sum.
    if (alpha == 0)
        return 0;
    const std::uint64_t count = std::uint64_t(factor) * std::uint64_t(factor);
    std::uint32_t result = std::uint32_t((alpha + count / 2) / count) << 24;
    // Dividing by the alpha sum, not the pixel count, undoes the weighting: one opaque red pixel
    // among four gives alpha (255 + 2) / 4 = 64 but keeps red at 255.
    for (std::size_t c = 0; c < colour.size(); ++c)
        result |= std::uint32_t((colour[c] + alpha / 2) / alpha) << ColourShifts[c];
    return result;
}

} // namespace

base::IconImage ShrinkIcon(const base::IconImage& image, int factor) {
    // The factor is tested first, so neither remainder divides by zero.
    if (factor <= 0 || image.Width % factor != 0 || image.Height % factor != 0)
        throw std::invalid_argument("the picture's size is not a multiple of the factor");
    base::IconImage shrunk{image.Width / factor, image.Height / factor, {}};
    shrunk.Pixels.reserve(std::size_t(shrunk.Width) * std::size_t(shrunk.Height));
    for (int y = 0; y < shrunk.Height; ++y)
        for (int x = 0; x < shrunk.Width; ++x)
            shrunk.Pixels.push_back(AverageBlock(image, x * factor, y * factor, factor));
    return shrunk;
}
