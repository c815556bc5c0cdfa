/*
 * Turns stored colours into drawable ones and property identifiers into stored colours. A system
 * colour stays symbolic until ColorToRGB asks StyleServices, so the same TColor can give different
 * results after the look changes.
 */
#include "vcl/graphics/TColor.h"

#include "vcl/graphics/StyleServices.h"

#include <array>

namespace vcl {

gdi::COLORREF ColorToRGB(TColor color) {
    const auto bits = std::uint32_t(color);
    // Only a high byte of 0xFF marks a system colour: clBtnFace gives index 15. Others just lose
    // their high byte, so clNone, 0x1FFFFFFF, comes out white and clDefault, 0x20000000, black.
    // The unsigned copy is needed because system values are negative.
    if ((bits & 0xFF000000u) == 0xFF000000u)
        return StyleServices::SystemColor(int(bits & 0xFF));
    return bits & 0x00FFFFFFu;
}

TColor PropertyConverter<TColor>::From(const PropertyValue& value) {
    static constexpr std::array<IdentEntry<TColor>, 29> names{{
        {"clBlack", clBlack},
        {"clMaroon", clMaroon},
        {"clGreen", clGreen},
        {"clOlive", clOlive},
        {"clNavy", clNavy},
        {"clPurple", clPurple},
        {"clTeal", clTeal},
        {"clGray", clGray},
        {"clSilver", clSilver},
        {"clRed", clRed},
        {"clLime", clLime},
        {"clYellow", clYellow},
        {"clBlue", clBlue},
        {"clFuchsia", clFuchsia},
        {"clAqua", clAqua},
        {"clWhite", clWhite},
        {"clNone", clNone},
        {"clDefault", clDefault},
        {"clWindow", clWindow},
        {"clWindowText", clWindowText},
        {"clHighlight", clHighlight},
        {"clHighlightText", clHighlightText},
        {"clBtnFace", clBtnFace},
        {"clBtnShadow", clBtnShadow},
        {"clGrayText", clGrayText},
        {"clBtnText", clBtnText},
        {"clBtnHighlight", clBtnHighlight},
        {"cl3DDkShadow", cl3DDkShadow},
        {"cl3DLight", cl3DLight},
    }};
    return IdentToValue<TColor>(names, value, "TColor", true);
}

} // namespace vcl
