#include "atspi/TextQueries.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using atspi::TextRange;
using atspi::Unit;

namespace {

struct PieceCase {
    std::u32string Text;
    int Offset;
    Unit Of;
    TextRange Before, At, After;
};

TEST(TextQueriesTest, PiecesAroundAnOffsetByCharacterWordAndWholeText) {
    const std::vector<PieceCase> cases = {
        {U"天外有", 1, Unit::Character, {0, 1}, {1, 2}, {2, 3}},
        {U"天外有", 0, Unit::Character, {}, {0, 1}, {1, 2}},
        {U"天外有", 3, Unit::Character, {1, 2}, {2, 3}, {}},
        {U"ab cd  ef", 4, Unit::Word, {0, 3}, {3, 7}, {7, 9}},
        {U"ab cd", 0, Unit::Word, {}, {0, 3}, {3, 5}},
        {U"天外有", 1, Unit::Whole, {}, {0, 3}, {}},
        {U"", 0, Unit::Character, {}, {}, {}},
        {U"ab", -1, Unit::Character, {}, {}, {}},
        {U"ab", 3, Unit::Whole, {}, {}, {}},
    };
    for (const PieceCase& c : cases) {
        EXPECT_EQ(atspi::PieceBefore(c.Text, c.Offset, c.Of), c.Before) << c.Offset;
        EXPECT_EQ(atspi::PieceAt(c.Text, c.Offset, c.Of), c.At) << c.Offset;
        EXPECT_EQ(atspi::PieceAfter(c.Text, c.Offset, c.Of), c.After) << c.Offset;
    }
}

TEST(TextQueriesTest, BoundaryTypesAndGranularitiesMapToUnits) {
    EXPECT_EQ(atspi::UnitOfBoundary(0), Unit::Character);
    EXPECT_EQ(atspi::UnitOfBoundary(1), Unit::Word);
    EXPECT_EQ(atspi::UnitOfBoundary(2), Unit::Word);
    EXPECT_EQ(atspi::UnitOfBoundary(5), Unit::Whole);
    EXPECT_EQ(atspi::UnitOfGranularity(0), Unit::Character);
    EXPECT_EQ(atspi::UnitOfGranularity(1), Unit::Word);
    EXPECT_EQ(atspi::UnitOfGranularity(3), Unit::Whole);
}

TEST(TextQueriesTest, SlicesAreClampedAndMinusOneMeansToTheEnd) {
    EXPECT_EQ(atspi::Slice(U"abcd", 1, 3), U"bc");
    EXPECT_EQ(atspi::Slice(U"abcd", 1, -1), U"bcd");
    EXPECT_EQ(atspi::Slice(U"abcd", -5, 99), U"abcd");
    EXPECT_EQ(atspi::Slice(U"abcd", 3, 1), U"");
}

TEST(TextQueriesTest, BoxesOfCharactersRangesAndPoints) {
    vcl::AccessibleText text;
    text.Characters = U"abc";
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
