/*
 * Rectangle arithmetic on half-open edges, where subtraction rests on splitting and splitting on
 * clipping.
 */
#include "gdi/Types.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace gdi {

RECT IntersectRect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Every empty overlap becomes the zero RECT, so disjoint inputs compare equal and never show a
    // negative size.
    return r.IsEmpty() ? RECT{} : r;
}

RECT UnionRect(const RECT& a, const RECT& b) {
    if (a.IsEmpty())
        return b;
    if (b.IsEmpty())
        return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

RECT OffsetRect(const RECT& r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

std::vector<RECT> Outside(const RECT& outer, const RECT& inner) {
    if (outer.IsEmpty())
        return {};
    const RECT cut = IntersectRect(outer, inner);
    if (cut.IsEmpty())
        return {outer};
    // The side bands span only the cut's rows, so no pixel falls in two: 0,0,10,10 around 2,3,5,6
    // gives 0,0,10,3, then 0,6,10,10, then 0,3,2,6, then 5,3,10,6.
    const std::array<RECT, 4> bands{{
        {outer.left, outer.top, outer.right, cut.top},
        {outer.left, cut.bottom, outer.right, outer.bottom},
        {outer.left, cut.top, cut.left, cut.bottom},
        {cut.right, cut.top, outer.right, cut.bottom},
    }};
    std::vector<RECT> parts;
    std::copy_if(bands.begin(), bands.end(), std::back_inserter(parts),
                 [](const RECT& band) { return !band.IsEmpty(); });
    return parts;
}

std::optional<RECT> SubtractRect(const RECT& from, const RECT& cut) {
    const std::vector<RECT> parts = Outside(from, cut);
    // Two or more bands mean a corner, a middle strip or a hole was cut, which no single rectangle
    // can describe.
    if (parts.size() > 1)
        return std::nullopt;
    return parts.empty() ? RECT{} : parts.front();
}

} // namespace gdi
