/*
 * Checks that a reader's error message is printable and names a place that fits the input it
 * rejected. Each check first requires printable text, then cuts the place off after its marker,
 * parses the numbers in full and compares them with the input's size or lines. The first broken
 * rule throws ContractViolation.
 */
#include "ErrorMessageChecks.h"

#include "ContractViolation.h"
#include "base/PrintableText.h"

#include <algorithm>
#include <charconv>

namespace fuzzcheck {
namespace {

// Quotes the message as it stands, so callers run RequirePrintable first.
[[noreturn]] void Reject(const std::string& why, const std::string& message) {
    throw ContractViolation(why + ": \"" + message + "\"");
}

// The number that fills `digits` exactly, or nothing.
bool ParseCount(std::string_view digits, std::size_t& value) {
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first non-digit, so "12x" parses as 12 and only the end test refuses
    // it; a number too large for size_t comes back as an error.
    return !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
}

// The part of `message` after its last `marker`, checking that something comes before it.
std::string_view Tail(const std::string& message, std::string_view marker) {
    // The last marker counts, because the problem text before it may quote input that contains the
    // same words.
    const std::size_t at = message.rfind(marker);
    if (at == std::string::npos)
        Reject("the error names no place", message);
    if (at == 0)
        Reject("the error names no problem", message);
    return std::string_view(message).substr(at + marker.size());
}

std::size_t LongestLine(std::string_view text) {
    std::size_t longest = 0;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos;
         end = text.find('\n', start)) {
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    // The last line has no newline to end it and is measured here; empty text gives 0.
    return std::max(longest, text.size() - start);
}

} // namespace

void RequirePrintable(const std::string& message) {
    // Bytes from 0x80 up fail whether char is signed or not: they are either negative or above
    // 0x7E.
    const auto printable = [](char c) { return c >= 0x20 && c < 0x7F; };
    if (!std::ranges::all_of(message, printable))
        throw ContractViolation("the error holds a byte that is no printable ASCII: \"" +
                                base::PrintableText(message) + "\"");
}

void RequireOffsetMessage(const std::string& message, std::size_t size) {
    RequirePrintable(message);
    std::size_t offset = 0;
    if (!ParseCount(Tail(message, " at offset "), offset))
        Reject("the error's offset is no number", message);
    // An offset equal to the size is allowed, which is where a truncated stream ends.
    if (offset > size)
        Reject("the error's offset lies past the end of the stream", message);
}

void RequireLineMessage(const std::string& message, std::string_view text) {
    RequirePrintable(message);
    const std::string_view place = Tail(message, " at line ");
    const std::size_t comma = place.find(", column ");
    std::size_t line = 0;
    std::size_t column = 0;
    if (comma == std::string_view::npos || !ParseCount(place.substr(0, comma), line) ||
        !ParseCount(place.substr(comma + 9), column))
        Reject("the error's line and column are no numbers", message);
    const auto lines = std::size_t(std::count(text.begin(), text.end(), '\n')) + 1;
    // The column is held against the longest line, not the one named: "ab\nc" has 2 lines and a
    // longest of 2, so columns 1 to 3 pass on either line.
    if (line < 1 || line > lines || column < 1 || column > LongestLine(text) + 1)
        Reject("the error's line or column lies outside the text", message);
}

} // namespace fuzzcheck
