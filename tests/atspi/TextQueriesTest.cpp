/*
 * Checks how text is cut into pieces and how offsets, ranges and points map onto its characters
 * and their boxes. Boundary functions list where words and sentences start and end, and TextPieces
 * answers from such cuts which piece lies before, at and after an offset. The tests are tables of
 * expected values, with ranges that include their start and exclude their end. Offsets count code
 * points, not bytes, so each ideograph of the sample is one.
 */
#include "atspi/TextQueries.h"

#include "atspi/TextBoundaries.h"
#include "atspi/TextPieces.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using atspi::TextRange;
using atspi::Unit;

namespace {

// One question to TextPieces and its three answers; a range written {} is the default one,
// expected where there is no such piece.
struct PieceCase {
    std::u32string Text;
    int Offset;
    Unit Of;
    TextRange Before, At, After;
};

// The strip's sample text, whose pieces a GTK 3 label gives as these.
const std::u32string Sample = U"天外有藍天，视野宽广无限。にちほん";

TEST(TextQueriesTest, PiecesAroundAnOffsetByCharacterWordSentenceAndWholeText) {
    // In "ab cd  ef" words start at 0, 3 and 7, so offset 4 by word start lies in {3, 7}, with {0,
    // 3} before and {7, 9} after. By word end the cuts are 2, 5 and 9, which gives {2, 5}. The
    // offset just past the text still counts: units cut at starts answer with the last piece,
    // units cut at ends with an empty one, as the sample at 17 shows. An offset below 0 or beyond
    // that end gives {} three times.
    const std::vector<PieceCase> cases = {
        {U"天外有", 1, Unit::Character, {0, 1}, {1, 2}, {2, 3}},
        {U"天外有", 0, Unit::Character, {}, {0, 1}, {1, 2}},
        {U"天外有", 3, Unit::Character, {1, 2}, {2, 3}, {3, 3}},
        {U"ab cd  ef", 4, Unit::WordStart, {0, 3}, {3, 7}, {7, 9}},
        {U"ab cd", 0, Unit::WordStart, {}, {0, 3}, {3, 5}},
        {U"ab cd  ef", 4, Unit::WordEnd, {0, 2}, {2, 5}, {5, 9}},
        {U"天外有", 1, Unit::Whole, {}, {0, 3}, {3, 3}},
        {Sample, 0, Unit::WordStart, {}, {0, 6}, {6, 13}},
        {Sample, 10, Unit::WordStart, {0, 6}, {6, 13}, {13, 17}},
        {Sample, 17, Unit::WordStart, {6, 13}, {13, 17}, {17, 17}},
        {Sample, 5, Unit::WordEnd, {0, 5}, {5, 12}, {12, 17}},
        {Sample, 13, Unit::WordEnd, {5, 12}, {12, 17}, {17, 17}},
        {Sample, 17, Unit::WordEnd, {12, 17}, {17, 17}, {17, 17}},
        {Sample, 10, Unit::SentenceStart, {}, {0, 13}, {13, 17}},
        {Sample, 13, Unit::SentenceStart, {0, 13}, {13, 17}, {17, 17}},
        {Sample, 13, Unit::SentenceEnd, {0, 13}, {13, 17}, {17, 17}},
        {Sample, 17, Unit::SentenceEnd, {13, 17}, {17, 17}, {17, 17}},
        {U"", 0, Unit::Character, {}, {}, {}},
        {U"ab", -1, Unit::Character, {}, {}, {}},
        {U"ab", 3, Unit::Whole, {}, {}, {}},
    };
    for (const PieceCase& c : cases) {
        atspi::TextPieces pieces(c.Text);
        EXPECT_EQ(pieces.Before(c.Offset, c.Of), c.Before) << c.Offset;
        EXPECT_EQ(pieces.At(c.Offset, c.Of), c.At) << c.Offset;
        EXPECT_EQ(pieces.After(c.Offset, c.Of), c.After) << c.Offset;
    }
}

// The pieces are cut once per unit and kept: asked again, in any order of units and offsets,
// they answer as pieces that were never asked before.
TEST(TextQueriesTest, PiecesAskedAgainAnswerAsFreshOnes) {
    // Double spaces, a decimal point and the sample's marks make the units cut this text at
    // different places, so a mix-up between kept units would show.
    const std::u32string text = U"Pi is 3.14. So?  Yes " + Sample;
    const std::vector<Unit> units = {Unit::SentenceEnd, Unit::WordStart,     Unit::Whole,
                                     Unit::WordEnd,     Unit::SentenceStart, Unit::Character};
    atspi::TextPieces kept(text);
    // In the second round every unit has already been cut. Offsets run backwards from one beyond
    // the end to -1, so both invalid sides are asked too.
    for (int round = 0; round < 2; ++round)
        for (Unit unit : units)
            for (int offset = int(text.size()) + 1; offset >= -1; --offset) {
                // A new object for each question has cut no other unit before it answers.
                atspi::TextPieces fresh(text);
                EXPECT_EQ(kept.Before(offset, unit), fresh.Before(offset, unit)) << offset;
                EXPECT_EQ(kept.At(offset, unit), fresh.At(offset, unit)) << offset;
                EXPECT_EQ(kept.After(offset, unit), fresh.After(offset, unit)) << offset;
            }
}

TEST(TextQueriesTest, BoundaryTypesAndGranularitiesMapToUnits) {
    // These are the numbers AT-SPI sends. Boundary 5 and granularity 3 stand for lines there, and
    // both are answered with the whole text.
    EXPECT_EQ(atspi::UnitOfBoundary(0), Unit::Character);
    EXPECT_EQ(atspi::UnitOfBoundary(1), Unit::WordStart);
    EXPECT_EQ(atspi::UnitOfBoundary(2), Unit::WordEnd);
    EXPECT_EQ(atspi::UnitOfBoundary(3), Unit::SentenceStart);
    EXPECT_EQ(atspi::UnitOfBoundary(4), Unit::SentenceEnd);
    EXPECT_EQ(atspi::UnitOfBoundary(5), Unit::Whole);
    EXPECT_EQ(atspi::UnitOfGranularity(0), Unit::Character);
    EXPECT_EQ(atspi::UnitOfGranularity(1), Unit::WordStart);
    EXPECT_EQ(atspi::UnitOfGranularity(2), Unit::SentenceStart);
    EXPECT_EQ(atspi::UnitOfGranularity(3), Unit::Whole);
}

struct BoundaryCase {
    std::u32string Text;
    std::vector<int> WordStarts, WordEnds, SentenceStarts, SentenceEnds;
};

TEST(TextQueriesTest, WordsAndSentencesBreakAtMarksAndWhiteSpace) {
    // In "Pi is 3.14. So?  Yes" the point inside 3.14 parts two words, 6 to 7 and 8 to 10, but
    // ends no sentence; the one at 10 does, as white space follows. The ideographic full stop
    // needs no space after it, and a closing bracket stays with its sentence: in the third text
    // the sentence ends at 4, behind the bracket.
    const std::vector<BoundaryCase> cases = {
        {Sample, {0, 6, 13}, {5, 12, 17}, {0, 13}, {13, 17}},
        {U"Pi is 3.14. So?  Yes",
         {0, 3, 6, 8, 12, 17},
         {2, 5, 7, 10, 14, 20},
         {0, 12, 17},
         {11, 15, 20}},
        {U"「天。」次", {1, 4}, {2, 5}, {0, 4}, {4, 5}},
        {U"", {}, {}, {}, {}},
    };
    for (const BoundaryCase& c : cases) {
        EXPECT_EQ(atspi::WordStarts(c.Text), c.WordStarts);
        EXPECT_EQ(atspi::WordEnds(c.Text), c.WordEnds);
        EXPECT_EQ(atspi::SentenceStarts(c.Text), c.SentenceStarts);
        EXPECT_EQ(atspi::SentenceEnds(c.Text), c.SentenceEnds);
    }
}

TEST(TextQueriesTest, SlicesAreClampedAndMinusOneMeansToTheEnd) {
    // Other values out of range are moved to the nearest end, -5 to 0 and 99 to 4, and a start
    // behind the end gives an empty slice.
    EXPECT_EQ(atspi::Slice(U"abcd", 1, 3), U"bc");
    EXPECT_EQ(atspi::Slice(U"abcd", 1, -1), U"bcd");
    EXPECT_EQ(atspi::Slice(U"abcd", -5, 99), U"abcd");
    EXPECT_EQ(atspi::Slice(U"abcd", 3, 1), U"");
}

TEST(TextQueriesTest, BoxesOfCharactersRangesAndPoints) {
    vcl::AccessibleText text;
    text.Characters = U"abc";
    // The boxes touch without overlapping: x = 12 belongs to the second, while x = 30 and y = 17
    // are right and bottom edges and already lie outside.
    text.Boxes = {{0, 0, 10, 17}, {10, 0, 25, 17}, {25, 0, 30, 17}};
    EXPECT_EQ(atspi::CharacterBox(text, 1), (gdi::RECT{10, 0, 25, 17}));
    EXPECT_EQ(atspi::CharacterBox(text, 3), gdi::RECT{});
    EXPECT_EQ(atspi::RangeBox(text, 1, -1), (gdi::RECT{10, 0, 30, 17}));
    EXPECT_EQ(atspi::RangeBox(text, 0, 2), (gdi::RECT{0, 0, 25, 17}));
    EXPECT_EQ(atspi::OffsetAtPoint(text, {12, 3}), 1);
    EXPECT_EQ(atspi::OffsetAtPoint(text, {30, 3}), -1);
    EXPECT_EQ(atspi::OffsetAtPoint(text, {5, 17}), -1);
}

} // namespace
