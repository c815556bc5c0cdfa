#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Plain value types of the device-context interface, with their classic names.
namespace gdi {

using COLORREF = std::uint32_t; // 0x00BBGGRR

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return COLORREF(r) | (COLORREF(g) << 8) | (COLORREF(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c) {
    return std::uint8_t(c & 0xFF);
}
constexpr std::uint8_t GetGValue(COLORREF c) {
    return std::uint8_t((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(COLORREF c) {
    return std::uint8_t((c >> 16) & 0xFF);
}

struct POINT {
    int x = 0;
    int y = 0;
    friend bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const SIZE&, const SIZE&) = default;
};

// Right and bottom are exclusive: a RECT covers columns left .. right - 1.
struct RECT {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const RECT&, const RECT&) = default;
};

RECT IntersectRect(const RECT& a, const RECT& b);
// The smallest rectangle holding both; an empty operand adds nothing.
RECT UnionRect(const RECT& a, const RECT& b);
RECT OffsetRect(const RECT& r, int dx, int dy);
// The parts of `outer` outside `inner`, as up to four bands: the full-width ones above and below
// `inner`, then those left and right of it.
std::vector<RECT> Outside(const RECT& outer, const RECT& inner);
// What is left of `from` once `cut` is taken away, where that is a rectangle (the classic
// SubtractRect: `cut` spans `from` across at one of its sides, or covers it); nothing where
// it is not.
std::optional<RECT> SubtractRect(const RECT& from, const RECT& cut);

enum BackgroundMode { TRANSPARENT = 1, OPAQUE = 2 };

} // namespace gdi
