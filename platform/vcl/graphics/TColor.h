#pragma once

#include "gdi/Types.h"
#include "vcl/rtti/PropertyConverter.h"

#include <cstdint>

namespace vcl {

// A colour as the components store it: 0x00BBGGRR for a plain colour; with the high byte 0xFF,
// the low byte names a system colour of the active look.
enum TColor : std::int32_t {
    clBlack = 0x000000,
    clMaroon = 0x000080,
    clGreen = 0x008000,
    clOlive = 0x008080,
    clNavy = 0x800000,
    clPurple = 0x800080,
    clTeal = 0x808000,
    clGray = 0x808080,
    clSilver = 0xC0C0C0,
    clRed = 0x0000FF,
    clLime = 0x00FF00,
    clYellow = 0x00FFFF,
    clBlue = 0xFF0000,
    clFuchsia = 0xFF00FF,
    clAqua = 0xFFFF00,
    clWhite = 0xFFFFFF,
    clNone = 0x1FFFFFFF,
    clDefault = 0x20000000,

    clWindow = std::int32_t(0xFF000005u),
    clWindowText = std::int32_t(0xFF000008u),
    clHighlight = std::int32_t(0xFF00000Du),
    clHighlightText = std::int32_t(0xFF00000Eu),
    clBtnFace = std::int32_t(0xFF00000Fu),
    clBtnShadow = std::int32_t(0xFF000010u),
    clGrayText = std::int32_t(0xFF000011u),
    clBtnText = std::int32_t(0xFF000012u),
    clBtnHighlight = std::int32_t(0xFF000014u),
    cl3DDkShadow = std::int32_t(0xFF000015u),
    cl3DLight = std::int32_t(0xFF000016u),
};

// The colour to draw with: system colours resolved through the active look.
gdi::COLORREF ColorToRGB(TColor color);

template <>
struct PropertyConverter<TColor> {
    static TColor From(const PropertyValue& value);
};

} // namespace vcl
