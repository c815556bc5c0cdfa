/*
 * Answers questions about a text and its character boxes without keeping any state: which unit a
 * number on the bus means, which characters a range covers, and where characters lie. Offsets out
 * of range are clamped or give an empty result.
 */
#include "atspi/TextQueries.h"

#include <algorithm>
#include <vector>

namespace atspi {

Unit UnitOfBoundary(std::uint32_t boundaryType) {
    switch (boundaryType) {
    case 0:
        return Unit::Character;
    case 1:
        return Unit::WordStart;
    case 2:
        return Unit::WordEnd;
    case 3:
        return Unit::SentenceStart;
    case 4:
        return Unit::SentenceEnd;
    // Line boundaries, 5 and 6, land here along with unknown numbers.
    default:
        return Unit::Whole;
    }
}

Unit UnitOfGranularity(std::uint32_t granularity) {
    switch (granularity) {
    case 0:
        return Unit::Character;
    case 1:
        return Unit::WordStart;
    case 2:
        return Unit::SentenceStart;
    default:
        return Unit::Whole;
    }
}

std::u32string Slice(const std::u32string& text, int start, int end) {
    const int size = int(text.size());
    const int from = std::clamp(start, 0, size);
    // The lower bound is from, so an end before the start gives an empty string and never a
    // negative length.
    const int to = end < 0 ? size : std::clamp(end, from, size);
    return text.substr(std::size_t(from), std::size_t(to - from));
}

// Where boxes overlap, the first one wins.
int OffsetAtPoint(const vcl::AccessibleText& text, gdi::POINT point) {
    for (std::size_t i = 0; i < text.Boxes.size(); ++i)
        if (text.Boxes[i].Contains(point.x, point.y))
            return int(i);
    return -1;
}

gdi::RECT CharacterBox(const vcl::AccessibleText& text, int offset) {
    if (offset < 0 || offset >= int(text.Boxes.size()))
        return {};
    return text.Boxes[std::size_t(offset)];
}

gdi::RECT RangeBox(const vcl::AccessibleText& text, int start, int end) {
    gdi::RECT box{};
    const int size = int(text.Boxes.size());
    // With five boxes, -2 to 9 unites boxes 0 to 4.
    for (int i = std::max(start, 0); i < std::min(end < 0 ? size : end, size); ++i)
        box = gdi::UnionRect(box, text.Boxes[std::size_t(i)]);
    return box;
}

} // namespace atspi
