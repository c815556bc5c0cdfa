/*
 * Parses the text of a resource list into entries, one for each line that is neither blank nor a
 * comment. The text is consumed from the front as a shrinking view: lines are cut off first, then
 * the three leading words of each, and what remains is the path. Names and types become either a
 * 16-bit number or a word, decided by the first character. The first bad line throws with its
 * "list:line" position, so callers get a complete list or none.
 */
#include "ResourceList.h"

#include "RescompError.h"
#include "base/FileError.h"
#include "common/ReadWholeFile.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace rescomp {
namespace {

// The carriage return counts as blank, so lines ending in CR LF parse like those ending in LF
// alone.
constexpr std::string_view Blanks = " \t\r";
// Some editors start a UTF-8 text with the encoded U+FEFF; it is no part of the first line.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    // For "  ab " the first kept index is 2 and the last 3, giving a length of 3 - 2 + 1 = 2. The
    // check above guarantees that both searches find something.
    return s.substr(first, s.find_last_not_of(Blanks) - first + 1);
}

// Splits off the first blank-separated word of `rest`.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    // Without a further blank the search gives npos and the word is all that is left; on an empty
    // rest the word is empty too.
    const std::string_view word = rest.substr(0, rest.find_first_of(Blanks));
    rest.remove_prefix(word.size());
    return word;
}

bool StartsWithDigit(std::string_view s) {
    return !s.empty() && s[0] >= '0' && s[0] <= '9';
}

// A decimal or 0x-prefixed hexadecimal number of 16 bits.
std::optional<std::uint16_t> ParseNumber(std::string_view s) {
    int base = 10;
    // A bare "0x" is too short for this branch, is read as decimal, stops at the x and is rejected
    // below.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    std::uint16_t value = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value, base);
    // A value above 65535 sets the error, and trailing characters leave `end` short, so "12ab" is
    // no number. Leading zeros stay decimal: "0404" is 404, while "0x0404" is 1028.
    if (error != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return value;
}

std::string Upper(std::string_view s) {
    std::string out(s);
    std::ranges::transform(out, out.begin(),
                           [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; });
    return out;
}

ResourceKey ParseKey(std::string_view word, const std::string& where, const char* what) {
    // The first character alone decides, so "1abc" is an error and not a word. The spelling of a
    // word is kept; case is ignored only when keys are compared.
    if (!StartsWithDigit(word))
        return std::string(word);
    const auto id = ParseNumber(word);
    if (!id || *id == 0)
        throw RescompError(where + ": " + what + " '" + std::string(word) +
                           "' must be a word or a number from 1 to 65535");
    return *id;
}

void ParseType(std::string_view word, ListEntry& entry) {
    // Only the keyword test uses the upper-case copy; a type that is no keyword goes to ParseKey
    // as written.
    const std::string keyword = Upper(word);
    if (keyword == "ICON") {
        entry.Type = RtGroupIcon;
        entry.IsIcon = true;
    } else if (keyword == "RCDATA") {
        entry.Type = RtRcData;
    } else if (keyword == "MANIFEST") {
        entry.Type = RtManifest;
    } else {
        entry.Type = ParseKey(word, entry.Where, "type");
    }
}

ListEntry ParseLine(std::string_view rest, std::string where,
                    const std::filesystem::path& baseDir) {
    ListEntry entry;
    entry.Where = std::move(where);
    const std::string_view name = NextWord(rest);
    const std::string_view type = NextWord(rest);
    const std::string_view language = NextWord(rest);
    // The path is the rest of the line, so it may contain blanks. An empty path also reveals a
    // line with too few columns, which is why it is checked before the words are.
    const std::string_view path = Trim(rest);
    if (path.empty())
        throw RescompError(entry.Where + ": expected NAME TYPE LANGUAGE PATH");
    entry.Name = ParseKey(name, entry.Where, "name");
    ParseType(type, entry);
    // Zero is allowed here, unlike in names and types.
    const auto lang = ParseNumber(language);
    if (!lang)
        throw RescompError(entry.Where + ": language '" + std::string(language) +
                           "' must be a number from 0 to 65535");
    entry.Language = *lang;
    // An absolute path in the list replaces baseDir when joined. Normalizing works on the text
    // alone and does not touch the disk.
    entry.Path = (baseDir / std::filesystem::path(path)).lexically_normal();
    return entry;
}

} // namespace

ResourceList ResourceList::Parse(std::string_view text, const std::filesystem::path& listPath,
                                 const std::filesystem::path& baseDir) {
    ResourceList list;
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    int lineNumber = 0;
    while (!text.empty()) {
        // The last line may lack a newline; npos then becomes the size of the text.
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = Trim(text.substr(0, end));
        // Skips the newline as well, but never past the end: for a final "ab", end is 2 and min(3,
        // 2) removes just the two characters.
        text.remove_prefix(std::min(end + 1, text.size()));
        // Counted before the skip below, so blank and comment lines keep the reported numbers
        // right.
        ++lineNumber;
        // The line is already trimmed, so an indented # starts a comment too. A # further along
        // belongs to the entry.
        if (line.empty() || line[0] == '#')
            continue;
        const std::string where = listPath.string() + ":" + std::to_string(lineNumber);
        list.entries_.push_back(ParseLine(line, where, baseDir));
    }
    return list;
}

ResourceList ResourceList::Read(const std::filesystem::path& listPath,
                                const std::filesystem::path& baseDir) {
    std::vector<std::uint8_t> bytes;
    try {
        bytes = tools::ReadWholeFile(listPath);
    } catch (const base::FileError& e) {
        throw RescompError(e.what());
    }
    // The temporary string lives until Parse returns, and the entries hold copies, so no view into
    // it remains.
    return Parse(std::string(bytes.begin(), bytes.end()), listPath, baseDir);
}

} // namespace rescomp
