/*
 * Draws message icons from geometric shapes instead of stored images, so they fit any size.
 * LayersOf gives the shapes and colours for a type, back to front; PaintMessageIcon measures with
 * Coverage how much of each pixel a shape fills and blends that share of its colour in with Mix.
 * The picture itself is the only state: each layer blends over what the earlier ones left there.
 */
#include "vcl/graphics/MessageIcon.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace vcl {
namespace {

// A shape in the unit square, (0, 0) top left: whether a point lies inside.
using Shape = std::function<bool(double x, double y)>;

struct Layer {
    Shape Inside;
    gdi::COLORREF Color;
};

bool InDisc(double x, double y, double cx, double cy, double r) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

bool InBar(double x, double y, double left, double top, double right, double bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

// Within `halfWidth` of the segment from (ax, ay) to (bx, by).
bool NearSegment(double x, double y, double ax, double ay, double bx, double by, double halfWidth) {
    const double dx = bx - ax;
    const double dy = by - ay;
    // The point is projected onto the line and clamped to the segment, which gives the bar round
    // ends. The two end points must differ, or the division is by zero.
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double px = ax + t * dx - x;
    const double py = ay + t * dy - y;
    return px * px + py * py <= halfWidth * halfWidth;
}

bool InTriangle(double x, double y) {
    // Apex at the top centre, base along the bottom, corners inset a little.
    const double top = 0.06;
    const double bottom = 0.94;
    if (y < top || y > bottom)
        return false;
    // The half width grows evenly from 0 at the apex to 0.47 at the base; at y = 0.5 it is 0.235.
    const double half = (y - top) / (bottom - top) * 0.47;
    return std::abs(x - 0.5) <= half;
}

// Order matters: the background shape comes first and the symbol second, since later layers are
// painted over earlier ones. A value outside the enum gives no layers, so nothing is painted.
std::vector<Layer> LayersOf(TMsgDlgType type) {
    const gdi::COLORREF white = gdi::RGB(255, 255, 255);
    switch (type) {
    case mtError:
        return {{[](double x, double y) { return InDisc(x, y, 0.5, 0.5, 0.47); },
                 gdi::RGB(232, 17, 35)},
                {[](double x, double y) {
                     return NearSegment(x, y, 0.32, 0.32, 0.68, 0.68, 0.06) ||
                            NearSegment(x, y, 0.68, 0.32, 0.32, 0.68, 0.06);
                 },
                 white}};
    case mtWarning:
        return {{InTriangle, gdi::RGB(255, 185, 0)},
                {[](double x, double y) {
                     return InBar(x, y, 0.445, 0.34, 0.555, 0.68) || InDisc(x, y, 0.5, 0.80, 0.06);
                 },
                 gdi::RGB(0, 0, 0)}};
    case mtInformation:
        return {{[](double x, double y) { return InDisc(x, y, 0.5, 0.5, 0.47); },
                 gdi::RGB(0, 120, 215)},
                {[](double x, double y) {
                     return InBar(x, y, 0.445, 0.42, 0.555, 0.76) || InDisc(x, y, 0.5, 0.28, 0.065);
                 },
                 white}};
    }
    return {};
}

// How much of the pixel (px, py) of a size x size picture a shape covers, from 4 x 4 samples.
double Coverage(const Shape& inside, int px, int py, int size) {
    constexpr int Samples = 4;
    int hits = 0;
    // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and 0.875 of the pixel,
    // then are scaled to the unit square. Four hits of 16 give 0.25.
    for (int sy = 0; sy < Samples; ++sy)
        for (int sx = 0; sx < Samples; ++sx)
            hits += inside((px + (sx + 0.5) / Samples) / size, (py + (sy + 0.5) / Samples) / size);
    return double(hits) / (Samples * Samples);
}

gdi::COLORREF Mix(gdi::COLORREF under, gdi::COLORREF over, double amount) {
    // Each channel moves from the lower colour towards the upper by `amount`: 255 towards 0 at
    // 0.25 gives 191. An amount within 0 to 1 keeps the result within one byte, so it can't spill
    // into the next channel.
    const auto channel = [&](int shift) {
        const double a = (under >> shift) & 0xFF;
        const double b = (over >> shift) & 0xFF;
        return gdi::COLORREF(std::lround(a + (b - a) * amount)) << shift;
    };
    return channel(0) | channel(8) | channel(16);
}

} // namespace

void PaintMessageIcon(gdi::Surface& picture, TMsgDlgType type) {
    // The icon is a square on the shorter side, starting at the top left; in an oblong picture the
    // rest keeps its pixels.
    const int size = std::min(picture.Width(), picture.Height());
    for (const Layer& layer : LayersOf(type)) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const double amount = Coverage(layer.Inside, x, y, size);
                if (amount > 0)
                    picture.SetPixel(x, y, Mix(picture.GetPixel(x, y), layer.Color, amount));
            }
        }
    }
}

} // namespace vcl
