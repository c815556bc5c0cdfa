#pragma once

#include <cstdint>
#include <optional>

namespace gdi {

enum class HintStyle : std::uint8_t { None, Slight, Medium, Full };
enum class SubpixelOrder : std::uint8_t { None, Rgb, Bgr, VerticalRgb, VerticalBgr };
enum class LcdFilter : std::uint8_t { None, Default, Light, Legacy };

// What the desktop asks of text rendering beyond fontconfig's own rules (on X11, the Xft
// resources). A setting the desktop leaves unsaid is empty, and fontconfig's match decides it.
struct DesktopTextSettings {
    std::optional<bool> Antialias;
    std::optional<bool> Hinting;
    std::optional<HintStyle> Style;
    std::optional<SubpixelOrder> Subpixels;
    std::optional<LcdFilter> Filter;
    friend bool operator==(const DesktopTextSettings&, const DesktopTextSettings&) = default;
};

} // namespace gdi
