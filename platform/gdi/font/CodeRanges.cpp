/*
 * Keeps its ranges sorted by accepting only those past the end, which is what lets lookup search
 * by halves.
 */
#include "gdi/font/CodeRanges.h"

#include <algorithm>

namespace gdi {

bool CodeRanges::Append(char32_t first, char32_t last) {
    if (first > last || (!ranges_.empty() && first <= ranges_.back().Last))
        return false;
    if (!ranges_.empty() && first == ranges_.back().Last + 1)
        ranges_.back().Last = last;
    else
        ranges_.push_back({first, last});
    return true;
}

bool CodeRanges::Has(char32_t character) const {
    const auto after =
        std::upper_bound(ranges_.begin(), ranges_.end(), character,
                         [](char32_t value, const Range& range) { return value < range.First; });
    // With ranges 10-20 and 30-40, 25 finds 30-40 as the later one, steps back to 10-20 and fails
    // its Last.
    return after != ranges_.begin() && character <= std::prev(after)->Last;
}

} // namespace gdi
