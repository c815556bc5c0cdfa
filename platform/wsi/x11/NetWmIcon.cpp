/*
 * Flattens a picture into one array of 32-bit values, size first, after checking that the size is
 * true.
 */
#include "wsi/x11/NetWmIcon.h"

#include <stdexcept>

namespace wsi::x11 {

std::vector<std::uint32_t> NetWmIcon(const base::IconImage& icon) {
    // Dividing avoids a width times height that could overflow; the remainder catches a partial
    // row, as 7 pixels at width 3 still divide to 2.
    if (icon.Width <= 0 || icon.Height <= 0 ||
        icon.Pixels.size() / std::size_t(icon.Width) != std::size_t(icon.Height) ||
        icon.Pixels.size() % std::size_t(icon.Width) != 0)
        throw std::invalid_argument("the icon's pixels do not match its size");
    std::vector<std::uint32_t> value;
    value.reserve(icon.Pixels.size() + 2);
    value.push_back(std::uint32_t(icon.Width));
    value.push_back(std::uint32_t(icon.Height));
    value.insert(value.end(), icon.Pixels.begin(), icon.Pixels.end());
    return value;
}

} // namespace wsi::x11
