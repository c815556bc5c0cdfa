#pragma once

#include "gdi/Types.h"
#include "vcl/accessibility/AccessibleText.h"

#include <cstdint>
#include <string>

namespace atspi {

// A run of characters from Start up to End.
struct TextRange {
    int Start = 0;
    int End = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// How AT-SPI cuts text into pieces: its boundary types (character, word start and end,
// sentence start and end, line start and end) and granularities (character, word, sentence,
// line, paragraph). Text here is one line, so lines and paragraphs are the whole text; words
// and sentences are those of TextBoundaries, cut by TextPieces. A piece by starts runs from one
// start to the next and takes in what lies between, as the white space or mark after a word; a
// piece by ends runs from one end to the next, and past the last end lies an empty piece.
enum class Unit : std::uint8_t { Character, WordStart, WordEnd, SentenceStart, SentenceEnd, Whole };
Unit UnitOfBoundary(std::uint32_t boundaryType);
Unit UnitOfGranularity(std::uint32_t granularity);

// The characters from `start` to `end` (-1: to the end), both clamped to the text.
std::u32string Slice(const std::u32string& text, int start, int end);
// The character whose box holds the point, or -1.
int OffsetAtPoint(const vcl::AccessibleText& text, gdi::POINT point);
// The box of the character at `offset`, or an empty one; the boxes from `start` to `end` together.
gdi::RECT CharacterBox(const vcl::AccessibleText& text, int offset);
gdi::RECT RangeBox(const vcl::AccessibleText& text, int start, int end);

} // namespace atspi
