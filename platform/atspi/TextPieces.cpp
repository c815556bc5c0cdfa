#include "atspi/TextPieces.h"

#include "atspi/TextBoundaries.h"

#include <algorithm>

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

std::vector<TextRange> Cut(const std::u32string& text, Unit unit) {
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

// The index of the piece holding `offset`; the last one for the end of the text. The pieces
// follow each other, so their ends never fall.
int IndexAt(const std::vector<TextRange>& pieces, int offset) {
    const auto holding =
        std::upper_bound(pieces.begin(), pieces.end(), offset,
                         [](int at, const TextRange& piece) { return at < piece.End; });
    return holding == pieces.end() ? int(pieces.size()) - 1 : int(holding - pieces.begin());
}

// Each character is a piece of its own: found without listing the pieces of a long text.
TextRange CharacterNear(int size, int offset, int step) {
    const int index = std::min(offset, size - 1) + step;
    if (index < 0)
        return {};
    return index < size ? TextRange{index, index + 1} : TextRange{size, size};
}

} // namespace

TextRange TextPieces::At(int offset, Unit unit) {
    return Near(offset, unit, 0);
}

TextRange TextPieces::Before(int offset, Unit unit) {
    return Near(offset, unit, -1);
}

TextRange TextPieces::After(int offset, Unit unit) {
    return Near(offset, unit, 1);
}

TextRange TextPieces::Near(int offset, Unit unit, int step) {
    const int size = int(text_.size());
    if (size == 0 || offset < 0 || offset > size)
        return {};
    if (unit == Unit::Character)
        return CharacterNear(size, offset, step);
    const std::vector<TextRange>& pieces = Of(unit);
    const int index = IndexAt(pieces, offset) + step;
    if (index < 0)
        return {};
    return index < int(pieces.size()) ? pieces[std::size_t(index)] : TextRange{size, size};
}

const std::vector<TextRange>& TextPieces::Of(Unit unit) {
    std::optional<std::vector<TextRange>>& list = lists_[std::size_t(unit)];
    if (!list)
        list = Cut(text_, unit);
    return *list;
}

} // namespace atspi
