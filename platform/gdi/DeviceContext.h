#pragma once

#include "gdi/Objects.h"
#include "gdi/Surface.h"
#include "gdi/Types.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace gdi {

struct GlyphBitmap;
class RealisedFont;

// Drawing state on one surface: the selected font, pen and brush, text and background colour and
// background mode, a viewport origin and a clip rectangle. Drawing never writes outside the
// surface or the clip rectangle. Coordinates given to drawing calls are logical: the origin is
// added to get surface coordinates.
class DeviceContext {
public:
    explicit DeviceContext(Surface& target);
    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    Surface& Target() const { return *target_; }
    // Draws on `target` from now on; origin, clip and selections stay.
    void SetTarget(Surface& target) { target_ = &target; }

    // The origin is where logical (0, 0) lies on the surface. The clip is in surface coordinates;
    // until one is set it is the whole surface, whatever size the surface takes. Drawing never
    // leaves the surface, also after the surface has shrunk under a clip set earlier.
    void SetOrigin(POINT origin) { origin_ = origin; }
    POINT Origin() const { return origin_; }
    void SetClip(const RECT& clip) { clip_ = clip; }
    RECT Clip() const;
    // The clip as set, null when none is; RestoreClip puts back what ClipSetting gave.
    std::optional<RECT> ClipSetting() const { return clip_; }
    void RestoreClip(std::optional<RECT> setting) { clip_ = setting; }

    // Every drawing call adds the surface rectangle it may have changed to this rectangle, so the
    // owner of a window surface knows what to present. Null: nobody is told.
    void SetDamageSink(RECT* sink) { damage_ = sink; }

    void SelectFont(const LogFont& font);
    void SelectPen(const LogPen& pen) { pen_ = pen; }
    void SelectBrush(const LogBrush& brush) { brush_ = brush; }
    const LogFont& SelectedFont() const { return font_; }
    const LogBrush& SelectedBrush() const { return brush_; }

    COLORREF SetTextColor(COLORREF color);
    COLORREF SetBkColor(COLORREF color);
    BackgroundMode SetBkMode(BackgroundMode mode);
    COLORREF TextColor() const { return textColor_; }
    COLORREF BkColor() const { return bkColor_; }
    BackgroundMode BkMode() const { return bkMode_; }

    void FillRect(const RECT& rect, const LogBrush& brush);
    // Outline with the selected pen, inside filled with the selected brush; right and bottom
    // coordinates are left out, as for every rectangle.
    void Rectangle(int left, int top, int right, int bottom);
    // Plain source copy of w x h pixels from `source` at (sx, sy), clipped to both sides.
    void BitBlt(int x, int y, int w, int h, const DeviceContext& source, int sx, int sy);

    // One line of text with its first cell's top-left corner at logical (x, y) and its baseline
    // at y + ascent. In opaque mode every cell (advance x cell height) is first filled with the
    // background colour; glyph ink outside the cells is drawn but gets no background. The
    // selected font's underline and strike-out are drawn across the cells.
    void TextOut(int x, int y, std::u16string_view text);

    // The font the selected description realises to in the current font system, found or made
    // in its font cache.
    const RealisedFont& Font() const;

private:
    void FillDevice(RECT deviceRect, COLORREF color);
    // Copies the rows of `area` that differ from `from` at `area` less `shift`, from the bottom
    // row up when `upwards`; returns the rectangle of the pixels that differed.
    RECT CopyDiffering(const Surface& from, POINT shift, const RECT& area, bool upwards);
    void BlendGlyph(POINT pen, const GlyphBitmap& glyph, COLORREF color);
    void DrawFontLines(POINT cellOrigin, int width, const RealisedFont& font);
    void Damage(const RECT& deviceRect);
    RECT ToDevice(const RECT& logical) const;

    Surface* target_;
    POINT origin_{};
    std::optional<RECT> clip_;
    RECT* damage_ = nullptr;
    LogFont font_ = StockFont();
    LogPen pen_ = StockPen();
    LogBrush brush_ = StockBrush();
    COLORREF textColor_ = RGB(0, 0, 0);
    COLORREF bkColor_ = RGB(255, 255, 255);
    BackgroundMode bkMode_ = OPAQUE;
    // The last font Font() returned, valid while its font system's generation is unchanged and
    // while it was realised for the selected description.
    mutable const RealisedFont* realised_ = nullptr;
    mutable std::uint64_t realisedGeneration_ = 0;
};

} // namespace gdi
