#pragma once

#include "gdi/Types.h"

#include <cstdint>
#include <vector>

namespace gdi {

// A 24-bit colour picture in memory. Each pixel is kept in 32 bits as 0x00RRGGBB, the layout of
// the usual window framebuffers, so presenting a surface is a row copy.
class Surface {
public:
    using Pixel = std::uint32_t;

    Surface() = default;
    // A new surface of the given size, every pixel set to `fill`. Negative sizes count as 0.
    Surface(int width, int height, COLORREF fill);

    int Width() const { return width_; }
    int Height() const { return height_; }
    RECT Bounds() const { return {0, 0, width_, height_}; }

    Pixel* Row(int y) { return pixels_.data() + std::size_t(y) * std::size_t(width_); }
    const Pixel* Row(int y) const { return pixels_.data() + std::size_t(y) * std::size_t(width_); }

    // Unchecked single-pixel access for tests and small tools; drawing code works on rows.
    COLORREF GetPixel(int x, int y) const { return FromPixel(Row(y)[x]); }
    void SetPixel(int x, int y, COLORREF c) { Row(y)[x] = ToPixel(c); }

    static constexpr Pixel ToPixel(COLORREF c) {
        return (Pixel(GetRValue(c)) << 16) | (Pixel(GetGValue(c)) << 8) | Pixel(GetBValue(c));
    }
    static constexpr COLORREF FromPixel(Pixel p) {
        return RGB(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

} // namespace gdi
