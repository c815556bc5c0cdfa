#pragma once

#include "atspi/TextQueries.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace atspi {

// One text cut into pieces of each unit, each unit's list made on its first question and kept
// as long as the text: a client reading a long text word by word or sentence by sentence has it
// cut once, not once a call. Holds the text by reference; it must outlive the pieces.
class TextPieces {
public:
    explicit TextPieces(const std::u32string& text) : text_(text) {}
    TextPieces(const TextPieces&) = delete;
    TextPieces& operator=(const TextPieces&) = delete;

    // The piece that holds `offset` (the last one for the end of the text), the one before it
    // and the one after it. Before the first piece lies the empty range at the start, after the
    // last the one at the end; an offset outside the text has the empty range at the start for
    // all.
    TextRange At(int offset, Unit unit);
    TextRange Before(int offset, Unit unit);
    TextRange After(int offset, Unit unit);

private:
    TextRange Near(int offset, Unit unit, int step);
    // The pieces of a unit longer than a character, which together cover the text.
    const std::vector<TextRange>& Of(Unit unit);

    static constexpr std::size_t UnitCount = std::size_t(Unit::Whole) + 1;

    const std::u32string& text_;
    std::array<std::optional<std::vector<TextRange>>, UnitCount> lists_;
};

} // namespace atspi
