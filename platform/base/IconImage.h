#pragma once

#include <cstdint>
#include <vector>

namespace base {

// A picture with alpha for a window icon: Width x Height pixels, each 0xAARRGGBB, rows top-down.
struct IconImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
};

} // namespace base
