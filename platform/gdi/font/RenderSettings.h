#pragma once

#include "gdi/DesktopTextSettings.h"

#include <cstdint>

namespace gdi {

// How one face's glyphs are loaded and rasterised at one size, as fontconfig's match for that
// face asks: bi-level without antialiasing; else grayscale, or subpixel when a subpixel order is
// given; each with its hinting style. The defaults are the rendering used where nothing is asked.
struct RenderSettings {
    bool Antialias = true;
    HintStyle Hinting = HintStyle::Slight; // None also when hinting is switched off
    bool Autohint = false;
    SubpixelOrder Subpixels = SubpixelOrder::None; // None: grayscale
    LcdFilter Filter = LcdFilter::Default;
    bool EmbeddedBitmaps = false; // strikes of scalable faces; bitmap-only faces always use theirs

    bool IsSubpixel() const { return Antialias && Subpixels != SubpixelOrder::None; }
    // All settings in one number of 10 bits, distinct for distinct settings, and back.
    std::uint16_t Bits() const {
        return std::uint16_t(unsigned(Antialias) | unsigned(Hinting) << 1 |
                             unsigned(Autohint) << 3 | unsigned(Subpixels) << 4 |
                             unsigned(Filter) << 7 | unsigned(EmbeddedBitmaps) << 9);
    }
    static RenderSettings FromBits(std::uint16_t bits) {
        return {(bits & 1) != 0,
                HintStyle((bits >> 1) & 3),
                ((bits >> 3) & 1) != 0,
                SubpixelOrder((bits >> 4) & 7),
                LcdFilter((bits >> 7) & 3),
                ((bits >> 9) & 1) != 0};
    }
    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;
};

} // namespace gdi
