/*
 * Finds word and sentence boundaries by comparing each character with its neighbours. Offsets
 * count UTF-32 characters, and an end is the offset just past its last character. Sentence starts
 * are derived from sentence ends, so a change to what ends a sentence moves both.
 */
#include "atspi/TextBoundaries.h"

namespace atspi {
namespace {

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\n' || c == 0x3000;
}

// The ASCII ranges step around digits and letters but take in the apostrophe and the underscore:
// "don't" has word starts 0 and 4 and word ends 3 and 5.
bool IsPunctuation(char32_t c) {
    const bool ascii = (c >= U'!' && c <= U'/') || (c >= U':' && c <= U'@') ||
                       (c >= U'[' && c <= U'`') || (c >= U'{' && c <= U'~');
    const bool general = c >= 0x2010 && c <= 0x205E;     // dashes, quotes, ellipsis
    const bool ideographic = c >= 0x3001 && c <= 0x303F; // 、。〈〉「」 and the like
    // The gaps between these ranges leave fullwidth digits and letters as word characters.
    const bool fullwidth = (c >= 0xFF01 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
                           (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65);
    return ascii || general || ideographic || fullwidth || c == 0xA1 || c == 0xBF;
}

bool IsWordCharacter(char32_t c) {
    return !IsSpace(c) && !IsPunctuation(c);
}

// Ends a sentence wherever it stands.
bool IsFullStop(char32_t c) {
    return c == 0x3002 || c == 0xFF0E || c == 0xFF01 || c == 0xFF1F || c == 0xFF61 || c == 0x203C ||
           c == 0x2047 || c == 0x2048 || c == 0x2049;
}

// Ends a sentence only before white space or the end: "3.14" and "e.g" go on.
bool IsLatinStop(char32_t c) {
    return c == U'.' || c == U'!' || c == U'?';
}

// Closes after a full stop and stays with its sentence: quotes and brackets.
bool IsCloser(char32_t c) {
    return c == U'"' || c == U'\'' || c == U')' || c == U']' || c == 0x2019 || c == 0x201D ||
           c == 0x300D || c == 0x300F || c == 0x3011 || c == 0xFF09 || c == 0xFF3D;
}

// Does no range check: callers test the index against the size first.
char32_t At(const std::u32string& text, int index) {
    return text[std::size_t(index)];
}

} // namespace

std::vector<int> WordStarts(const std::u32string& text) {
    std::vector<int> starts;
    for (int i = 0; i < int(text.size()); ++i)
        if (IsWordCharacter(At(text, i)) && (i == 0 || !IsWordCharacter(At(text, i - 1))))
            starts.push_back(i);
    return starts;
}

// Here i is the offset after the character looked at, so it runs up to the size itself: "Hi, you"
// gives 2 and 7.
std::vector<int> WordEnds(const std::u32string& text) {
    std::vector<int> ends;
    for (int i = 1; i <= int(text.size()); ++i)
        if (IsWordCharacter(At(text, i - 1)) &&
            (i == int(text.size()) || !IsWordCharacter(At(text, i))))
            ends.push_back(i);
    return ends;
}

std::vector<int> SentenceEnds(const std::u32string& text) {
    const int size = int(text.size());
    std::vector<int> ends;
    for (int i = 0; i < size; ++i) {
        const char32_t c = At(text, i);
        if (!IsFullStop(c) && !IsLatinStop(c))
            continue;
        // Takes in a whole run of stops and closers, so "Yes!" in quotes ends once, after the
        // closing quote.
        int end = i + 1;
        while (end < size &&
               (IsFullStop(At(text, end)) || IsLatinStop(At(text, end)) || IsCloser(At(text, end))))
            ++end;
        // Leaves i where it is, so a later stop in the same run is still tried on its own; in
        // "3.14" the 1 after the stop rules the end out.
        if (IsLatinStop(c) && end < size && !IsSpace(At(text, end)))
            continue;
        ends.push_back(end);
        // The loop's own step then lands on end, past the run just taken.
        i = end - 1;
    }
    // Text after the last stop counts as a sentence too; the test of back() keeps the size from
    // being listed twice.
    if (size > 0 && (ends.empty() || ends.back() != size))
        ends.push_back(size);
    return ends;
}

std::vector<int> SentenceStarts(const std::u32string& text) {
    const int size = int(text.size());
    std::vector<int> starts;
    if (size == 0)
        return starts;
    starts.push_back(0);
    // "Hi. You" has ends 3 and 7: 3 moves past the space to 4, and 7 is the text's end, where
    // nothing starts. The result is 0 and 4.
    for (int end : SentenceEnds(text)) {
        while (end < size && IsSpace(At(text, end)))
            ++end;
        if (end < size && end > starts.back())
            starts.push_back(end);
    }
    return starts;
}

} // namespace atspi
