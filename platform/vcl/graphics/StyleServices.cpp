#include "vcl/graphics/StyleServices.h"

#include <array>

namespace vcl {
namespace {

using gdi::RGB;

struct Palette {
    std::array<gdi::COLORREF, 31> Colors{};
};

constexpr Palette MakePalette(bool themed) {
    Palette p;
    for (auto& c : p.Colors)
        c = RGB(0, 0, 0);
    p.Colors[5] = RGB(255, 255, 255); // window
    p.Colors[8] = RGB(0, 0, 0);       // window text
    p.Colors[13] = themed ? RGB(0, 120, 215) : RGB(10, 36, 106);
    p.Colors[14] = RGB(255, 255, 255); // highlight text
    p.Colors[15] = themed ? RGB(240, 240, 240) : RGB(212, 208, 200);
    p.Colors[16] = themed ? RGB(160, 160, 160) : RGB(128, 128, 128);
    p.Colors[17] = themed ? RGB(109, 109, 109) : RGB(128, 128, 128);
    p.Colors[18] = RGB(0, 0, 0);       // button text
    p.Colors[20] = RGB(255, 255, 255); // button highlight
    p.Colors[21] = themed ? RGB(105, 105, 105) : RGB(64, 64, 64);
    p.Colors[22] = themed ? RGB(227, 227, 227) : RGB(212, 208, 200);
    return p;
}

constexpr Palette themedPalette = MakePalette(true);
constexpr Palette classicPalette = MakePalette(false);

} // namespace

gdi::COLORREF StyleServices::SystemColor(int index) {
    const Palette& palette = enabled_ ? themedPalette : classicPalette;
    if (index < 0 || index >= int(palette.Colors.size()))
        return RGB(0, 0, 0);
    return palette.Colors[std::size_t(index)];
}

} // namespace vcl
