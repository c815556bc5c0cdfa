#include "atspi/TextQueries.h"

#include "atspi/TextBoundaries.h"

#include <algorithm>
#include <vector>

namespace atspi {
namespace {

// From the start of the text to the first start, and from each start to the next.
std::vector<TextRange> PiecesByStarts(std::vector<int> starts, int size) {
    if (starts.empty() || starts.front() != 0)
        starts.insert(starts.begin(), 0);
    starts.push_back(size);
    std::vector<TextRange> pieces;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i)
        if (starts[i] < starts[i + 1])
            pieces.push_back({starts[i], starts[i + 1]});
    return pieces;
}

// From the start of the text to the first end, from each end to the next, what follows the
// last, and the empty piece at the end of the text.
std::vector<TextRange> PiecesByEnds(const std::vector<int>& ends, int size) {
    std::vector<TextRange> pieces;
    int from = 0;
    for (int end : ends) {
        if (end > from)
            pieces.push_back({from, end});
        from = end;
    }
    if (from < size)
        pieces.push_back({from, size});
    pieces.push_back({size, size});
    return pieces;
}

// The text cut into pieces of a unit longer than a character, which together cover it.
std::vector<TextRange> Pieces(const std::u32string& text, Unit unit) {
    const int size = int(text.size());
    switch (unit) {
    case Unit::WordStart:
        return PiecesByStarts(WordStarts(text), size);
    case Unit::WordEnd:
        return PiecesByEnds(WordEnds(text), size);
    case Unit::SentenceStart:
        return PiecesByStarts(SentenceStarts(text), size);
    case Unit::SentenceEnd:
        return PiecesByEnds(SentenceEnds(text), size);
    default:
        return {{0, size}};
    }
}

// The index of the piece holding `offset`; the last one for the end of the text.
int IndexAt(const std::vector<TextRange>& pieces, int offset) {
    for (std::size_t i = 0; i < pieces.size(); ++i)
        if (offset < pieces[i].End)
            return int(i);
    return int(pieces.size()) - 1;
}

// Each character is a piece of its own: found without listing the pieces of a long text.
TextRange CharacterNear(int size, int offset, int step) {
    const int index = std::min(offset, size - 1) + step;
    if (index < 0)
        return {};
    return index < size ? TextRange{index, index + 1} : TextRange{size, size};
}

TextRange PieceNear(const std::u32string& text, int offset, Unit unit, int step) {
    const int size = int(text.size());
    if (size == 0 || offset < 0 || offset > size)
        return {};
    if (unit == Unit::Character)
        return CharacterNear(size, offset, step);
    const std::vector<TextRange> pieces = Pieces(text, unit);
    const int index = IndexAt(pieces, offset) + step;
    if (index < 0)
        return {};
    return index < int(pieces.size()) ? pieces[std::size_t(index)] : TextRange{size, size};
}

} // namespace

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
