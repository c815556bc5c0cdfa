#pragma once

#include <string>
#include <vector>

namespace atspi {

// Where words and sentences begin and end in a line of text, as a toolkit label breaks it for
// assistive technology: a word is a run of characters that are neither white space nor
// punctuation, so an ideographic run between two marks is one word; a sentence ends after a
// full stop, question or exclamation mark (a Latin one only before white space or the end)
// and what closes after it, and the next one begins past the white space that follows.
// Each list is in order and holds the text's edges where they are boundaries of its kind.
std::vector<int> WordStarts(const std::u32string& text);
std::vector<int> WordEnds(const std::u32string& text);
std::vector<int> SentenceStarts(const std::u32string& text);
std::vector<int> SentenceEnds(const std::u32string& text);

} // namespace atspi
