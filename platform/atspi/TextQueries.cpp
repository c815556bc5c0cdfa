#include "atspi/TextQueries.h"

#include <algorithm>
#include <vector>

namespace atspi {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == 0x3000;
}

// The text cut into pieces that together cover it.
std::vector<TextRange> Pieces(const std::u32string& text, Unit unit) {
    const int size = int(text.size());
    std::vector<TextRange> pieces;
    if (size == 0)
        return pieces;
    switch (unit) {
    case Unit::Character:
        for (int i = 0; i < size; ++i)
            pieces.push_back({i, i + 1});
        break;
    case Unit::Word:
        // A word with the white space after it, so that the pieces meet.
        for (int i = 0; i < size;) {
            int end = i;
            while (end < size && !IsSpace(text[std::size_t(end)]))
                ++end;
            while (end < size && IsSpace(text[std::size_t(end)]))
                ++end;
            pieces.push_back({i, end});
            i = end;
        }
        break;
    case Unit::Whole:
        pieces.push_back({0, size});
        break;
    }
    return pieces;
}

// The index of the piece holding `offset`; the last one for the end of the text.
int IndexAt(const std::vector<TextRange>& pieces, int offset) {
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (offset < pieces[i].End)
            return int(i);
    return int(pieces.size()) - 1;
}

TextRange PieceNear(const std::u32string& text, int offset, Unit unit, int step) {
    const std::vector<TextRange> pieces = Pieces(text, unit);
    if (pieces.empty() || offset < 0 || offset > int(text.size()))
        return {};
    const int index = IndexAt(pieces, offset) + step;
    return index >= 0 && index < int(pieces.size()) ? pieces[std::size_t(index)] : TextRange{};
}

} // namespace

Unit UnitOfBoundary(std::uint32_t boundaryType) {
    switch (boundaryType) {
    case 0:
        return Unit::Character;
    case 1:
    case 2:
        return Unit::Word;
    default:
        return Unit::Whole;
    }
}

Unit UnitOfGranularity(std::uint32_t granularity) {
    switch (granularity) {
    case 0:
        return Unit::Character;
    case 1:
        return Unit::Word;
    default:
        return Unit::Whole;
    }
}

std::u32string Slice(const std::u32string& text, int start, int end) {
    const int size = int(text.size());
    const int from = std::clamp(start, 0, size);
    const int to = end < 0 ? size : std::clamp(end, from, size);
    return text.substr(std::size_t(from), std::size_t(to - from));
}

TextRange PieceAt(const std::u32string& text, int offset, Unit unit) {
    return PieceNear(text, offset, unit, 0);
}

TextRange PieceBefore(const std::u32string& text, int offset, Unit unit) {
    return PieceNear(text, offset, unit, -1);
}

TextRange PieceAfter(const std::u32string& text, int offset, Unit unit) {
    return PieceNear(text, offset, unit, 1);
}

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
    for (int i = std::max(start, 0); i < std::min(end < 0 ? size : end, size); ++i)
        box = gdi::UnionRect(box, text.Boxes[std::size_t(i)]);
    return box;
}

} // namespace atspi
