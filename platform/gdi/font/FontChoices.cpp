/*
 * Writes font choices to a text file and reads them back, accepting a file whole or not at all.
 * Each record is a line of tab-separated fields, escaped so that a tab or newline inside one
 * cannot split it. Write numbers the faces through FaceTable and puts their lines before the
 * answers that refer to them, so Read, passing each line through Fields and Take, can check every
 * number as it meets it. The ChoiceKey functions turn a question into a single text key.
 */
#include "gdi/font/FontChoices.h"

#include "base/FileError.h"
#include "base/ReadSmallFile.h"
#include "base/ReplaceFile.h"

#include <charconv>
#include <sstream>
#include <sys/resource.h>

namespace gdi {

namespace {

// Read compares the first line with this whole text, so a change to the records needs a change
// here for older files to be refused.
constexpr std::string_view Format = "font-choices 1";

// Whether `bytes` may be written to a file at all: past the process's file size limit a write
// fails, and by default the kernel ends the process for it (SIGXFSZ).
bool WithinFileSizeLimit(std::size_t bytes) {
    rlimit limit{};
    // When the limit cannot be read it counts as none, and the write is tried.
    return getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           bytes <= limit.rlim_cur;
}

// The backslash is escaped too, or a name that really holds a backslash and a t would come back
// from Unescaped as a tab.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\t')
            escaped += "\\t";
        else if (c == '\n')
            escaped += "\\n";
        else
            escaped += c;
    }
    return escaped;
}

std::optional<std::string> Unescaped(std::string_view text) {
    // Most fields, the long coverage of a face among them, hold no escape: one copy.
    std::size_t i = text.find('\\');
    if (i == std::string_view::npos)
        return std::string(text);
    std::string plain(text.substr(0, i));
    // Unescaping only shortens a text, so this is room enough.
    plain.reserve(text.size());
    for (; i < text.size(); ++i) {
        if (text[i] != '\\') {
            plain += text[i];
            continue;
        }
        // A backslash at the very end, or before a character Escaped never puts after one, means a
        // damaged field.
        if (++i == text.size())
            return std::nullopt;
        switch (text[i]) {
        case '\\':
            plain += '\\';
            break;
        case 't':
            plain += '\t';
            break;
        case 'n':
            plain += '\n';
            break;
        default:
            return std::nullopt;
        }
    }
    return plain;
}

// The tab-separated fields of a line, unescaped; nothing when one is malformed.
std::optional<std::vector<std::string>> Fields(std::string_view line) {
    std::vector<std::string> fields;
    // There is one field more than there are tabs, empty ones included, so the result is never
    // empty and Take can read its first field unchecked. The last field runs to the end of the
    // line.
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        auto field =
            Unescaped(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (!field)
            return std::nullopt;
        fields.push_back(std::move(*field));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

// The number must fill the whole text: "12x", an empty text and a value too large for the type all
// give nothing.
template <typename Number>
std::optional<Number> Parsed(std::string_view text, int base = 10) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string RangesText(const CodeRanges& ranges) {
    std::ostringstream text;
    text << std::hex;
    // The position is above 0 only once a range is written, so commas stand between ranges, as in
    // 20-7e,a0-ff. The casts make the stream print numbers.
    for (const CodeRanges::Range& range : ranges.Ranges())
        text << (text.tellp() > 0 ? "," : "") << std::uint32_t(range.First) << '-'
             << std::uint32_t(range.Last);
    return text.str();
}

// "first-last,first-last,..." in hexadecimal, read in one pass: a CJK face's coverage is
// thousands of ranges, and a start reads them all.
std::optional<CodeRanges> ParsedRanges(std::string_view text) {
    CodeRanges ranges;
    const char* at = text.data();
    const char* const end = at + text.size();
    // Empty text is valid and gives no ranges, as RangesText writes an empty coverage.
    while (at != end) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        // from_chars stops at the first character that is no hexadecimal digit, so its end pointer
        // should stand on the dash here and, after the second number, on a comma or the end.
        const auto dash = std::from_chars(at, end, first, 16);
        if (dash.ec != std::errc() || dash.ptr == end || *dash.ptr != '-')
            return std::nullopt;
        const auto after = std::from_chars(dash.ptr + 1, end, last, 16);
        if (after.ec != std::errc() || !ranges.Append(char32_t(first), char32_t(last)))
            return std::nullopt;
        at = after.ptr;
        if (at != end && *at++ != ',')
            return std::nullopt;
    }
    return ranges;
}

// The faces the answers name, each written once.
class FaceTable {
public:
    // The number is the face's place in the list, which is also the order Write puts the face
    // lines in; nothing is removed, so it stays valid. Coverage is part of the comparison, so one
    // face with and without its characters takes two entries.
    std::size_t Id(const FallbackFace& face) {
        for (std::size_t id = 0; id < faces_.size(); ++id)
            if (faces_[id] == face)
                return id;
        faces_.push_back(face);
        return faces_.size() - 1;
    }
    const std::vector<FallbackFace>& Faces() const { return faces_; }

private:
    std::vector<FallbackFace> faces_;
};

std::string Line(std::initializer_list<std::string_view> fields) {
    std::string line;
    // The tab is left out while the line is empty, so the first field, the record's kind, must not
    // be empty. A key from ChoiceKey has tabs and escapes of its own; it is escaped once more
    // here, and Fields takes off just that layer.
    for (const std::string_view field : fields)
        line += (line.empty() ? "" : "\t") + Escaped(field);
    return line + "\n";
}

std::string AnswersText(const FontChoices& choices, FaceTable& faces) {
    std::string text;
    // A match holds a location only, so its face enters the table with empty coverage. "No face"
    // is an answer too and is written as "-".
    for (const auto& [key, face] : choices.Matches)
        text += Line({"match", key, face ? std::to_string(faces.Id({*face, {}})) : "-"});
    for (const auto& [key, sorted] : choices.Sorts) {
        std::string ids;
        for (const FallbackFace& face : sorted)
            ids += (ids.empty() ? "" : " ") + std::to_string(faces.Id(face));
        text += Line({"sort", key, ids});
    }
    for (const auto& [key, settings] : choices.Settings)
        text += Line({"settings", key, std::to_string(settings.Bits())});
    return text;
}

std::optional<std::vector<FallbackFace>> ParsedFaces(std::string_view ids,
                                                     const std::vector<FallbackFace>& faces) {
    std::vector<FallbackFace> sorted;
    while (!ids.empty()) {
        const std::size_t space = ids.find(' ');
        const auto id = Parsed<std::size_t>(ids.substr(0, space));
        // A number must name a face line already read: after three of them, 0 to 2 pass and 3
        // refuses the file. An empty list skips the loop and is an empty order.
        if (!id || *id >= faces.size())
            return std::nullopt;
        sorted.push_back(faces[*id]);
        ids = space == std::string_view::npos ? std::string_view() : ids.substr(space + 1);
    }
    return sorted;
}

// The line at the start of `text`, taken off it with its newline; nothing at the end.
std::optional<std::string_view> NextLine(std::string_view& text) {
    if (text.empty())
        return std::nullopt;
    const std::size_t newline = text.find('\n');
    const std::string_view line = text.substr(0, newline);
    // A last line without a newline is still returned, and leaves `text` empty.
    text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
    return line;
}

// Adds one line's record to `choices`; false for a line that is not a record of the format.
bool Take(const std::vector<std::string>& fields, FontChoices& choices,
          std::vector<FallbackFace>& faces) {
    const std::string& kind = fields[0];
    if (kind == "watch" && fields.size() == 2) {
        choices.Watched.push_back(fields[1]);
        return true;
    }
    if (kind == "stamp" && fields.size() == 2) {
        choices.Stamp = fields[1];
        return true;
    }
    if (kind == "face" && fields.size() == 5) {
        const auto index = Parsed<int>(fields[2]);
        auto ranges = ParsedRanges(fields[4]);
        if (!index || !ranges)
            return false;
        faces.push_back({{fields[1], *index, fields[3]}, std::move(*ranges)});
        return true;
    }
    if (fields.size() != 3)
        return false;
    if (kind == "match") {
        // Inserting fails for a key already present, so a question answered twice refuses the
        // file; the sort and settings records do the same.
        if (fields[2] == "-")
            return choices.Matches.emplace(fields[1], std::nullopt).second;
        const auto id = Parsed<std::size_t>(fields[2]);
        return id && *id < faces.size() &&
               choices.Matches.emplace(fields[1], faces[*id].Face).second;
    }
    if (kind == "sort") {
        auto sorted = ParsedFaces(fields[2], faces);
        return sorted && choices.Sorts.emplace(fields[1], std::move(*sorted)).second;
    }
    if (kind == "settings") {
        const auto bits = Parsed<std::uint16_t>(fields[2]);
        // Values with a bit set above the lowest ten are refused before FromBits sees them.
        return bits && *bits < 1024 &&
               choices.Settings.emplace(fields[1], RenderSettings::FromBits(*bits)).second;
    }
    return false;
}

} // namespace

std::optional<FontChoices> FontChoices::Read(const std::filesystem::path& file) {
    const std::optional<std::string> text = base::ReadSmallFile(file, MaxFileSize);
    if (!text)
        return std::nullopt;
    std::string_view rest = *text;
    // NextLine gives nothing for an empty file, which compares unequal to the format line, so that
    // file is refused here as well.
    if (NextLine(rest) != Format)
        return std::nullopt;
    FontChoices choices;
    std::vector<FallbackFace> faces;
    while (const auto line = NextLine(rest)) {
        // The end line proves that the file is complete, and nothing may follow it.
        if (*line == "end")
            return rest.empty() ? std::optional(std::move(choices)) : std::nullopt;
        const auto fields = Fields(*line);
        if (!fields || !Take(*fields, choices, faces))
            return std::nullopt;
    }
    return std::nullopt; // cut short
}

bool FontChoices::Write(const std::filesystem::path& file) const {
    FaceTable faces;
    // Made before anything else, because building the answers is what fills `faces`, yet appended
    // last, because the reader needs the face lines first.
    const std::string answers = AnswersText(*this, faces);
    std::string text = std::string(Format) + "\n";
    for (const std::string& path : Watched)
        text += Line({"watch", path});
    text += Line({"stamp", Stamp});
    for (const FallbackFace& face : faces.Faces())
        text += Line({"face", face.Face.Path, std::to_string(face.Face.Index), face.Face.Family,
                      RangesText(face.Chars)});
    text += answers + "end\n";

    // This is the limit Read passes on, so a text past it is not written at all. The check comes
    // before the directories are made, so a refusal leaves the disk untouched.
    if (text.size() > MaxFileSize || !WithinFileSizeLimit(text.size()))
        return false;
    // The error is not looked at: the replacement is tried either way, and its FileError becomes
    // false.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    try {
        // Read refuses a file cut short, so a crash costs only the next start's time: no wait
        // for the disk while the loop has other things to do.
        base::ReplaceFile(file, text, 0600, base::Flush::Skip);
        return true;
    } catch (const base::FileError&) {
        return false;
    }
}

// The family is escaped so that a tab in it cannot shift the fields after it. Sans at weight 700
// in italic gives Sans, 700 and italic, parted by tabs.
std::string ChoiceKey(const FaceDescription& description) {
    return Escaped(description.Family) + "\t" + std::to_string(description.Weight) + "\t" +
           (description.Italic ? "italic" : "upright");
}

std::string ChoiceKey(const FaceDescription& description, int ppem,
                      const DesktopTextSettings& desktop, const FaceLocation& face) {
    std::string key = ChoiceKey(description) + "\t" + std::to_string(ppem);
    // An unset desktop setting becomes "-", which keeps it apart from one set to 0. Keys are plain
    // text, so the order of these calls is part of the stored format.
    const auto setting = [&key](const auto& value) {
        key += "\t" + (value ? std::to_string(int(*value)) : std::string("-"));
    };
    setting(desktop.Antialias);
    setting(desktop.Hinting);
    setting(desktop.Style);
    setting(desktop.Subpixels);
    setting(desktop.Filter);
    return key + "\t" + Escaped(face.Path) + "\t" + std::to_string(face.Index) + "\t" +
           Escaped(face.Family);
}

} // namespace gdi
