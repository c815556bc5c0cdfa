#pragma once

#include <vector>

namespace gdi {

// A set of code points as ascending, disjoint ranges: what a face covers, kept compact (a CJK
// face's 45,000 characters are about 2,000 ranges) and asked by binary search.
class CodeRanges {
public:
    struct Range {
        char32_t First;
        char32_t Last; // inclusive
        friend bool operator==(const Range&, const Range&) = default;
    };

    // Adds first..last past every range so far, joining the last range where they touch; false,
    // adding nothing, when the range is empty or not past them.
    bool Append(char32_t first, char32_t last);
    bool Has(char32_t character) const;
    const std::vector<Range>& Ranges() const { return ranges_; }

    friend bool operator==(const CodeRanges&, const CodeRanges&) = default;

private:
    std::vector<Range> ranges_;
};

} // namespace gdi
