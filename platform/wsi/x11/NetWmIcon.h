#pragma once

#include "base/IconImage.h"

#include <cstdint>
#include <vector>

namespace wsi::x11 {

// The value of a window's _NET_WM_ICON property for one picture: its width, its height, then its
// pixels row by row, each a 32-bit CARDINAL 0xAARRGGBB with straight (not premultiplied) alpha,
// as base::IconImage keeps them. Throws std::invalid_argument when the picture is empty or its
// pixels do not match its size.
std::vector<std::uint32_t> NetWmIcon(const base::IconImage& icon);

} // namespace wsi::x11
