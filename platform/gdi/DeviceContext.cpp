#include "gdi/DeviceContext.h"

#include "gdi/FontSystem.h"
#include "gdi/RealisedFont.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace gdi {

namespace {

// dst + (colour - dst) * a / 255 for one 8-bit channel, rounded: full coverage gives the colour.
Surface::Pixel BlendChannel(Surface::Pixel dst, Surface::Pixel color, unsigned alpha, int shift) {
    const unsigned d = (dst >> shift) & 0xFF;
    const unsigned c = (color >> shift) & 0xFF;
    return Surface::Pixel((d * (255 - alpha) + c * alpha + 127) / 255) << shift;
}

Surface::Pixel Blend(Surface::Pixel dst, Surface::Pixel color, unsigned alpha) {
    // Most of a glyph's box is either empty or fully covered.
    if (alpha == 0)
        return dst;
    if (alpha == 255)
        return color;
    return BlendChannel(dst, color, alpha, 16) | BlendChannel(dst, color, alpha, 8) |
           BlendChannel(dst, color, alpha, 0);
}

} // namespace

DeviceContext::DeviceContext(Surface& target) : target_(&target), clip_(target.Bounds()) {}

void DeviceContext::SetClip(const RECT& clip) {
    clip_ = IntersectRect(clip, target_->Bounds());
}

void DeviceContext::SelectFont(const LogFont& font) {
    if (font == font_)
        return;
    font_ = font;
    realised_ = nullptr;
}

COLORREF DeviceContext::SetTextColor(COLORREF color) {
    return std::exchange(textColor_, color);
}

COLORREF DeviceContext::SetBkColor(COLORREF color) {
    return std::exchange(bkColor_, color);
}

BackgroundMode DeviceContext::SetBkMode(BackgroundMode mode) {
    return std::exchange(bkMode_, mode);
}

RECT DeviceContext::ToDevice(const RECT& logical) const {
    return OffsetRect(logical, origin_.x, origin_.y);
}

void DeviceContext::Damage(const RECT& deviceRect) {
    if (damage_ != nullptr)
        *damage_ = UnionRect(*damage_, deviceRect);
}

void DeviceContext::FillDevice(RECT deviceRect, COLORREF color) {
    deviceRect = IntersectRect(deviceRect, clip_);
    if (deviceRect.IsEmpty())
        return;
    const Surface::Pixel pixel = Surface::ToPixel(color);
    for (int y = deviceRect.top; y < deviceRect.bottom; ++y) {
        Surface::Pixel* row = target_->Row(y);
        std::fill(row + deviceRect.left, row + deviceRect.right, pixel);
    }
    Damage(deviceRect);
}

void DeviceContext::FillRect(const RECT& rect, const LogBrush& brush) {
    if (brush.Style == BS_SOLID)
        FillDevice(ToDevice(rect), brush.Color);
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom) {
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const RECT outer = ToDevice({left, top, right, bottom});
    if (pen_.Style == PS_NULL) {
        // Without a pen the fill alone covers the rectangle less its right and bottom edges.
        if (brush_.Style == BS_SOLID)
            FillDevice({outer.left, outer.top, outer.right - 1, outer.bottom - 1}, brush_.Color);
        return;
    }
    if (brush_.Style == BS_SOLID)
        FillDevice({outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1},
                   brush_.Color);
    if (outer.IsEmpty())
        return;
    const COLORREF ink = pen_.Color;
    FillDevice({outer.left, outer.top, outer.right, outer.top + 1}, ink);
    FillDevice({outer.left, outer.bottom - 1, outer.right, outer.bottom}, ink);
    FillDevice({outer.left, outer.top, outer.left + 1, outer.bottom}, ink);
    FillDevice({outer.right - 1, outer.top, outer.right, outer.bottom}, ink);
}

void DeviceContext::BitBlt(int x, int y, int w, int h, const DeviceContext& source, int sx,
                           int sy) {
    const RECT sourceRect =
        IntersectRect(source.ToDevice({sx, sy, sx + w, sy + h}), source.Target().Bounds());
    // Where the readable part of the source lands on this surface.
    const POINT shift{x + origin_.x - (sx + source.origin_.x),
                      y + origin_.y - (sy + source.origin_.y)};
    const RECT dest = IntersectRect(OffsetRect(sourceRect, shift.x, shift.y), clip_);
    if (dest.IsEmpty())
        return;
    const Surface& from = source.Target();
    const std::size_t bytes = std::size_t(dest.Width()) * sizeof(Surface::Pixel);
    // Within one surface a copy downwards must start from the bottom row.
    const bool upwards = &from == target_ && shift.y > 0;
    for (int i = 0; i < dest.Height(); ++i) {
        const int row = upwards ? dest.bottom - 1 - i : dest.top + i;
        const Surface::Pixel* in = from.Row(row - shift.y) + (dest.left - shift.x);
        std::memmove(target_->Row(row) + dest.left, in, bytes);
    }
    Damage(dest);
}

void DeviceContext::TextOut(int x, int y, std::u16string_view text) {
    const RealisedFont& font = Font();
    const POINT cell{x + origin_.x, y + origin_.y};
    const int width = font.TextWidth(text);
    if (bkMode_ == OPAQUE)
        FillDevice({cell.x, cell.y, cell.x + width, cell.y + font.Metrics().Height}, bkColor_);
    POINT pen{cell.x, cell.y + font.Metrics().Ascent};
    for (const char16_t unit : text) {
        BlendGlyph(pen, font.Glyph(unit), textColor_);
        pen.x += font.Advance(unit);
    }
    DrawFontLines(cell, width, font);
}

void DeviceContext::BlendGlyph(POINT pen, const GlyphBitmap& glyph, COLORREF color) {
    const RECT box{pen.x + glyph.Left, pen.y - glyph.Top, pen.x + glyph.Left + glyph.Width,
                   pen.y - glyph.Top + glyph.Height};
    const RECT area = IntersectRect(box, clip_);
    if (area.IsEmpty())
        return;
    const Surface::Pixel ink = Surface::ToPixel(color);
    for (int y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* coverage = glyph.Coverage.data() +
                                       std::size_t(y - box.top) * std::size_t(glyph.Width) +
                                       std::size_t(area.left - box.left);
        Surface::Pixel* row = target_->Row(y);
        for (int x = area.left; x < area.right; ++x, ++coverage)
            row[x] = Blend(row[x], ink, *coverage);
    }
    Damage(area);
}

void DeviceContext::DrawFontLines(POINT cellOrigin, int width, const RealisedFont& font) {
    const FontMetrics& metrics = font.Metrics();
    const int baseline = cellOrigin.y + metrics.Ascent;
    if (font_.Underline) {
        const int top = baseline + metrics.UnderlinePosition;
        FillDevice({cellOrigin.x, top, cellOrigin.x + width, top + metrics.UnderlineThickness},
                   textColor_);
    }
    if (font_.StrikeOut) {
        const int top = baseline - metrics.StrikeoutPosition;
        FillDevice({cellOrigin.x, top, cellOrigin.x + width, top + metrics.StrikeoutThickness},
                   textColor_);
    }
}

const RealisedFont& DeviceContext::Font() const {
    FontSystem& system = FontSystem::Current();
    if (realised_ == nullptr || realisedGeneration_ != system.Generation()) {
        realised_ = &system.Realise(font_);
        realisedGeneration_ = system.Generation();
    }
    return *realised_;
}

} // namespace gdi
