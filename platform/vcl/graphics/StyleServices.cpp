/*
 * Holds the colours of the themed and classic looks and paints buttons, focus dots and message
 * backgrounds with them. One static flag picks the look and is read at each call, so switching it
 * affects only what is painted or looked up afterwards. The painting comes down to solid Fill
 * calls laid back to front, where a later one covers an earlier one, and rectangles leave out
 * their right and bottom edges.
 */
#include "vcl/graphics/StyleServices.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace vcl {
namespace {

using gdi::RGB;

// Indexed by the low byte of a system TColor: clBtnFace, 0xFF00000F, reads entry 15.
struct Palette {
    std::array<gdi::COLORREF, 31> Colors{};
};

// Entries not set below stay black. The ones without a note follow the constants in TColor.h, such
// as 13 for clHighlight, 17 for clGrayText and 22 for cl3DLight.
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

// Palette indices, which must stay in step with MakePalette and the system values of TColor.
enum : int { Window = 5, BtnFace = 15, BtnShadow = 16, BtnHighlight = 20, DkShadow3D = 21 };

void Fill(gdi::DeviceContext& dc, const gdi::RECT& rect, gdi::COLORREF color) {
    dc.FillRect(rect, {gdi::BS_SOLID, color});
}

// A one-pixel frame just inside `r`.
void Frame(gdi::DeviceContext& dc, const gdi::RECT& r, gdi::COLORREF topLeft,
           gdi::COLORREF bottomRight) {
    // The bottom and right edges are filled last, so the top right and bottom left corners take
    // the `bottomRight` colour.
    Fill(dc, {r.left, r.top, r.right, r.top + 1}, topLeft);
    Fill(dc, {r.left, r.top, r.left + 1, r.bottom}, topLeft);
    Fill(dc, {r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    Fill(dc, {r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

// A negative `by` shrinks the rectangle on all four sides.
gdi::RECT Inflate(const gdi::RECT& r, int by) {
    return {r.left - by, r.top - by, r.right + by, r.bottom + by};
}

void PaintThemedButton(gdi::DeviceContext& dc, const gdi::RECT& r,
                       const StyleServices::ButtonState& state) {
    gdi::COLORREF face = RGB(225, 225, 225);
    gdi::COLORREF border = state.Focused ? RGB(0, 120, 215) : RGB(173, 173, 173);
    // Pressed wins over hot, and either one replaces the border chosen for focus.
    if (state.Pressed) {
        face = RGB(204, 228, 247);
        border = RGB(0, 84, 153);
    } else if (state.Hot) {
        face = RGB(229, 241, 251);
        border = RGB(0, 120, 215);
    }
    // The surrounding colour goes down first over the whole button; it remains visible in the four
    // corner pixels, which neither the face nor the border covers.
    Fill(dc, r, state.Behind);
    Fill(dc, Inflate(r, -1), face);
    // The border skips its corner pixels, which rounds the button off slightly.
    Fill(dc, {r.left + 1, r.top, r.right - 1, r.top + 1}, border);
    Fill(dc, {r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, border);
    Fill(dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, border);
    Fill(dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, border);
}

// Takes the rectangle by value because the black focus frame uses up its outermost pixel and the
// bevel then moves inwards by one.
void PaintClassicButton(gdi::DeviceContext& dc, gdi::RECT r,
                        const StyleServices::ButtonState& state) {
    const Palette& p = classicPalette;
    Fill(dc, r, p.Colors[BtnFace]);
    if (state.Focused) {
        Frame(dc, r, RGB(0, 0, 0), RGB(0, 0, 0));
        r = Inflate(r, -1);
    }
    // A pressed button gets a single flat frame in the shadow colour in place of the two-step
    // bevel below.
    if (state.Pressed) {
        Frame(dc, r, p.Colors[BtnShadow], p.Colors[BtnShadow]);
        return;
    }
    Frame(dc, r, p.Colors[BtnHighlight], p.Colors[DkShadow3D]);
    Frame(dc, Inflate(r, -1), p.Colors[BtnFace], p.Colors[BtnShadow]);
}

// The clip rectangle of `dc` in its logical coordinates, wide enough not to overflow.
struct Span {
    std::int64_t Left, Top, Right, Bottom;
};

// Subtracting the origin turns the clip into the coordinates the callers draw in. The values are
// widened first, so the subtraction can't overflow an int.
Span VisibleSpans(const gdi::DeviceContext& dc) {
    const gdi::RECT clip = dc.Clip();
    const gdi::POINT origin = dc.Origin();
    return {std::int64_t(clip.left) - origin.x, std::int64_t(clip.top) - origin.y,
            std::int64_t(clip.right) - origin.x, std::int64_t(clip.bottom) - origin.y};
}

// The first position at or after `from` of the every-other-pixel grid that starts at `start`.
std::int64_t FirstDot(std::int64_t start, std::int64_t from) {
    // Rounds the distance up to an even number, so the dots keep their places however the clip
    // cuts the frame. With start 10, from 13 gives 10 + 4 / 2 * 2 = 14, and from 14 gives 14 as
    // well.
    return from <= start ? start : start + (from - start + 1) / 2 * 2;
}

} // namespace

gdi::COLORREF StyleServices::SystemColor(int index) {
    const Palette& palette = enabled_ ? themedPalette : classicPalette;
    // An index outside the table gives black instead of reading past the array.
    if (index < 0 || index >= int(palette.Colors.size()))
        return RGB(0, 0, 0);
    return palette.Colors[std::size_t(index)];
}

void StyleServices::PaintButtonFrame(gdi::DeviceContext& dc, const gdi::RECT& rect,
                                     const ButtonState& state) {
    if (enabled_)
        PaintThemedButton(dc, rect, state);
    else
        PaintClassicButton(dc, rect, state);
}

gdi::RECT StyleServices::ButtonContentRect(const gdi::RECT& rect, const ButtonState& state) {
    return state.Pressed && !enabled_ ? gdi::OffsetRect(rect, 1, 1) : rect;
}

void StyleServices::PaintFocusRect(gdi::DeviceContext& dc, const gdi::RECT& r) {
    // Only the dots inside the clip are visited, so a control of any size paints in a time that
    // follows what can be seen.
    const gdi::COLORREF ink = RGB(0, 0, 0);
    const Span seen = VisibleSpans(dc);
    // The positions stay 64-bit so that stepping by 2 can't overflow near the largest int. Inside
    // the loop x lies between r.left and r.right, so the casts back to int lose nothing.
    for (std::int64_t x = FirstDot(r.left, seen.Left);
         x < std::min<std::int64_t>(r.right, seen.Right); x += 2) {
        Fill(dc, {int(x), r.top, int(x) + 1, r.top + 1}, ink);
        Fill(dc, {int(x), r.bottom - 1, int(x) + 1, r.bottom}, ink);
    }
    for (std::int64_t y = FirstDot(r.top, seen.Top);
         y < std::min<std::int64_t>(r.bottom, seen.Bottom); y += 2) {
        Fill(dc, {r.left, int(y), r.left + 1, int(y) + 1}, ink);
        Fill(dc, {r.right - 1, int(y), r.right, int(y) + 1}, ink);
    }
}

void StyleServices::PaintMessageBackground(gdi::DeviceContext& dc, const gdi::RECT& client,
                                           int stripTop) {
    // The message colour covers the whole client area first and the themed strip is laid over its
    // lower part. The classic look has one colour throughout and ignores `stripTop`.
    Fill(dc, client, MessageAreaColor());
    if (enabled_)
        Fill(dc, {client.left, stripTop, client.right, client.bottom}, SystemColor(BtnFace));
}

gdi::COLORREF StyleServices::MessageAreaColor() {
    return SystemColor(enabled_ ? Window : BtnFace);
}

} // namespace vcl
