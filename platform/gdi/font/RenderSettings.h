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
    // All settings in one number, distinct for distinct settings.
    std::uint32_t Bits() const {
        return std::uint32_t(Antialias) | std::uint32_t(Hinting) << 1 |
               std::uint32_t(Autohint) << 3 | std::uint32_t(Subpixels) << 4 |
               std::uint32_t(Filter) << 7 | std::uint32_t(EmbeddedBitmaps) << 9;
    }
    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;
};

} // namespace gdi
