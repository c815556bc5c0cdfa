#include "gdi/DeviceContext.h"

#include "gdi/FontSystem.h"
#include "gdi/RealisedFont.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>

namespace gdi {

namespace {

// dst + (colour - dst) * a / 255 for each 8-bit channel, rounded: full coverage gives the colour
// and none leaves dst. With y = x + 127, floor(y / 255) is (y + 1 + (y >> 8)) >> 8 for every y
// that occurs, and each channel's sum fits 16 bits, so red and blue share one word in two lanes.
Surface::Pixel Blend(Surface::Pixel dst, Surface::Pixel color, unsigned alpha) {
    const unsigned rest = 255 - alpha;
    std::uint32_t redBlue = (dst & 0xFF00FF) * rest + (color & 0xFF00FF) * alpha + 0x7F007F;
    redBlue = ((redBlue + 0x10001 + ((redBlue >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
    std::uint32_t green = ((dst >> 8) & 0xFF) * rest + ((color >> 8) & 0xFF) * alpha + 0x7F;
    green = ((green + 1 + (green >> 8)) >> 8) & 0xFF;
    return redBlue | (green << 8);
}

#if defined(__SSE2__)
// The same blend for two pixels as eight 16-bit channels, `alpha` repeated per channel.
__m128i BlendChannels(__m128i dst, __m128i color, __m128i alpha) {
    const __m128i rest = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
    const __m128i sum =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(dst, rest), _mm_mullo_epi16(color, alpha)),
                      _mm_set1_epi16(127));
    const __m128i rounded =
        _mm_add_epi16(_mm_add_epi16(sum, _mm_set1_epi16(1)), _mm_srli_epi16(sum, 8));
    return _mm_srli_epi16(rounded, 8);
}

// Four pixels at a time, the tail one by one. The compiler's own vectorisation of the scalar
// blend needs 32-bit multiplies, which take several instructions each before AVX.
void BlendRow(Surface::Pixel* row, const std::uint8_t* coverage, int count, Surface::Pixel ink) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i color = _mm_unpacklo_epi8(_mm_set1_epi32(int(ink)), zero);
    int x = 0;
    for (; x + 4 <= count; x += 4) {
        std::uint32_t quad = 0;
        std::memcpy(&quad, coverage + x, sizeof quad);
        // About a quarter of a glyph's box is empty in whole groups of four.
        if (quad == 0)
            continue;
        auto* at = reinterpret_cast<__m128i*>(row + x);
        const __m128i pixels = _mm_loadu_si128(at);
        __m128i alpha = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(quad)), zero);
        alpha = _mm_unpacklo_epi16(alpha, alpha);
        const __m128i low =
            BlendChannels(_mm_unpacklo_epi8(pixels, zero), color, _mm_unpacklo_epi32(alpha, alpha));
        const __m128i high =
            BlendChannels(_mm_unpackhi_epi8(pixels, zero), color, _mm_unpackhi_epi32(alpha, alpha));
        _mm_storeu_si128(at, _mm_packus_epi16(low, high));
    }
    for (; x < count; ++x)
        row[x] = Blend(row[x], ink, coverage[x]);
}
#else
void BlendRow(Surface::Pixel* row, const std::uint8_t* coverage, int count, Surface::Pixel ink) {
    for (int x = 0; x < count; ++x)
        row[x] = Blend(row[x], ink, coverage[x]);
}
#endif

// A subpixel glyph's row: each channel blended with its own coverage, three bytes per pixel.
void BlendSubpixelRow(Surface::Pixel* row, const std::uint8_t* coverage, int count,
                      Surface::Pixel ink) {
    for (int x = 0; x < count; ++x, coverage += 3) {
        if ((coverage[0] | coverage[1] | coverage[2]) == 0)
            continue;
        const Surface::Pixel dst = row[x];
        row[x] = (Blend(dst, ink, coverage[0]) & 0xFF0000) |
                 (Blend(dst, ink, coverage[1]) & 0x00FF00) | (Blend(dst, ink, coverage[2]) & 0xFF);
    }
}

} // namespace

DeviceContext::DeviceContext(Surface& target) : target_(&target) {}

RECT DeviceContext::Clip() const {
    return clip_ ? IntersectRect(*clip_, target_->Bounds()) : target_->Bounds();
}

void DeviceContext::SelectFont(const LogFont& font) {
    if (font == font_)
        return;
    // The realised font stays: a canvas deselects its font into the stock one and selects it
    // again for every piece of text, and Font() checks that it still matches.
    font_ = font;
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
    deviceRect = IntersectRect(deviceRect, Clip());
    if (deviceRect.IsEmpty())
        return;
    const Surface::Pixel pixel = Surface::ToPixel(color);
    Surface::Pixel* row = target_->WriteArea(deviceRect);
    for (int y = deviceRect.top; y < deviceRect.bottom; ++y, row += target_->Width())
        std::fill_n(row, deviceRect.Width(), pixel);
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
    const RECT dest = IntersectRect(OffsetRect(sourceRect, shift.x, shift.y), Clip());
    if (dest.IsEmpty())
        return;
    Surface& from = source.Target();
    const bool sameSurface = &from == target_;
    // Over an earlier copy of the same picture that nothing has touched since, only what the
    // source changed since that copy can differ.
    RECT differing = dest;
    if (const auto& last = target_->LastCopy(); !sameSurface && last &&
                                                last->Own == target_->CurrentVersion() &&
                                                last->Shift == shift && last->Area == dest)
        differing =
            IntersectRect(dest, OffsetRect(from.ChangedSince(last->Source), shift.x, shift.y));
    const RECT changed = CopyDiffering(from, shift, differing, sameSurface && shift.y > 0);
    if (!changed.IsEmpty())
        Damage(changed);
    if (sameSurface)
        return;
    from.ForgetChanges();
    target_->SetLastCopy({from.CurrentVersion(), shift, dest, target_->CurrentVersion()});
}

RECT DeviceContext::CopyDiffering(const Surface& from, POINT shift, const RECT& area,
                                  bool upwards) {
    const int width = area.Width();
    const std::size_t bytes = std::size_t(width) * sizeof(Surface::Pixel);
    // Only what differs counts as changed, so copying a picture over itself (a strip redrawn in
    // place, say) leaves just its new pixels to present.
    RECT changed{};
    for (int i = 0; i < area.Height(); ++i) {
        const int row = upwards ? area.bottom - 1 - i : area.top + i;
        const Surface::Pixel* in = from.Row(row - shift.y) + (area.left - shift.x);
        const Surface::Pixel* out = target_->Row(row) + area.left;
        if (std::memcmp(out, in, bytes) == 0)
            continue;
        int first = 0;
        while (out[first] == in[first])
            ++first;
        int last = width - 1;
        while (out[last] == in[last])
            --last;
        std::memmove(target_->WriteArea({area.left, row, area.right, row + 1}), in, bytes);
        changed = UnionRect(changed, {area.left + first, row, area.left + last + 1, row + 1});
    }
    return changed;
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
    const RECT area = IntersectRect(box, Clip());
    if (area.IsEmpty())
        return;
    const Surface::Pixel ink = Surface::ToPixel(color);
    const std::size_t pixelBytes = glyph.PerChannel ? 3 : 1;
    const std::size_t rowBytes = std::size_t(glyph.Width) * pixelBytes;
    const std::uint8_t* coverage = glyph.Coverage.data() +
                                   std::size_t(area.top - box.top) * rowBytes +
                                   std::size_t(area.left - box.left) * pixelBytes;
    Surface::Pixel* row = target_->WriteArea(area);
    const int stride = target_->Width();
    if (glyph.PerChannel)
        for (int y = area.top; y < area.bottom; ++y, coverage += rowBytes, row += stride)
            BlendSubpixelRow(row, coverage, area.Width(), ink);
    else
        for (int y = area.top; y < area.bottom; ++y, coverage += rowBytes, row += stride)
            BlendRow(row, coverage, area.Width(), ink);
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
    if (realised_ == nullptr || realisedGeneration_ != system.Generation() ||
        !(realised_->Request() == font_)) {
        realised_ = &system.Realise(font_);
        realisedGeneration_ = system.Generation();
    }
    return *realised_;
}

} // namespace gdi
