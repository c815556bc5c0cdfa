/*
 * Reads the Xft settings for resolution and text rendering out of X resource text, such as
 * "Xft.dpi: 96". The text is joined into logical lines, each line is parsed into an entry of name
 * components and value, and Lookup picks the entry whose name fits a setting most specifically.
 * Small converters then turn the value into a number, a boolean or an enumerator. Names are
 * compared exactly, named values without regard to case. A text setting that is absent or not
 * understood comes out as an empty optional, while a resolution that cannot be used is reported in
 * RejectedDpi.
 */
#include "wsi/x11/DesktopResources.h"

#include "base/PrintableText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <utility>
#include <vector>

namespace wsi::x11 {

namespace {

// One component of a resource name and how it binds to the one before it.
struct Component {
    // True when a '*' stands before the name, so that levels of the resource may be skipped ahead
    // of it; false for '.' or the start of the name.
    bool Loose = false;
    std::string_view Name;
};

// Both the component names and the value are views into the logical line, which has to outlive the
// entry unchanged.
struct Entry {
    std::vector<Component> Name;
    std::string_view Value;
};

// How well an entry matches a resource: per level of the resource's name, how the level was
// matched (2 by name, 1 by '?', 0 skipped by a loose binding) and whether the binding before it
// is tight. Compared level by level from the left, a greater score is more specific, as the
// X resource manager's precedence rules say.
using Score = std::vector<int>;

constexpr std::string_view Blanks = " \t";

std::string_view TrimBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    // Text of blanks alone ends here; substr would throw on a start of npos.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// The logical lines of the text: a line ending in an odd number of backslashes goes on with the
// next one.
std::vector<std::string> LogicalLines(std::string_view text) {
    // Starts with one empty line so that back() is valid from the outset. Empty text, or text
    // ending in a newline, leaves an empty line that ParseEntry drops.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\n') {
            lines.back() += text[i];
            continue;
        }
        const std::string& line = lines.back();
        const std::size_t backslashes =
            line.size() - std::min(line.size(), line.find_last_not_of('\\') + 1);
        if (backslashes % 2 == 1)
            lines.back().pop_back();
        else
            lines.emplace_back();
    }
    return lines;
}

// The components of a resource name; empty when it is not a well-formed name.
std::vector<Component> SplitName(std::string_view name) {
    std::vector<Component> components;
    bool loose = false;
    std::size_t start = 0;
    // Runs one step past the end so that the last component is closed by the same code as the
    // others.
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '.' && name[i] != '*')
            continue;
        if (i > start) {
            components.push_back({loose, name.substr(start, i - start)});
            loose = false;
        }
        // One '*' makes a whole run of binding characters loose: "Xft*.dpi" gives a tight Xft and
        // a loose dpi, just as "Xft*dpi" does.
        if (i < name.size())
            loose = loose || name[i] == '*';
        start = i + 1;
    }
    // A name such as "Xft." binds to nothing, so it is refused whole rather than read as "Xft".
    const bool endsInBinding = !name.empty() && (name.back() == '.' || name.back() == '*');
    return endsInBinding ? std::vector<Component>{} : components;
}

std::optional<Entry> ParseEntry(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() == '!' || line.front() == '#')
        return std::nullopt;
    // The first colon ends the name, so later colons belong to the value. An empty value still
    // makes an entry.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    Entry entry{SplitName(TrimBlanks(line.substr(0, colon))), TrimBlanks(line.substr(colon + 1))};
    if (entry.Name.empty())
        return std::nullopt;
    return entry;
}

// Matches the components from `component` on against the levels from `level` on, and returns the
// best full score or nothing. Both must run out together: "Xft" alone does not match Xft.dpi. Each
// level adds two numbers, so full scores have equal length. For Xft.dpi, "Xft.dpi" scores
// {2,1,2,1}, "Xft*dpi" {2,1,2,0}, "?.dpi" {1,1,2,1} and "*dpi" {0,0,2,0}, ranking in that order.
std::optional<Score> Match(const std::vector<Component>& name, std::size_t component,
                           const std::array<std::string_view, 2>& resource, std::size_t level,
                           Score score) {
    if (component == name.size())
        return level == resource.size() ? std::optional(std::move(score)) : std::nullopt;
    if (level == resource.size())
        return std::nullopt;
    const Component& here = name[component];
    std::optional<Score> best;
    const int how = here.Name == resource[level] ? 2 : here.Name == "?" ? 1 : 0;
    if (how > 0) {
        // Works on a copy, because the skipping branch below still needs the score as it was.
        Score matched = score;
        matched.insert(matched.end(), {how, here.Loose ? 0 : 1});
        best = Match(name, component + 1, resource, level + 1, std::move(matched));
    }
    // A loose component may also pass over this level and be tried again at the next. This is
    // tried even after a match, as the match may fail further along.
    if (here.Loose) {
        score.insert(score.end(), {0, 0});
        auto skipped = Match(name, component, resource, level + 1, std::move(score));
        if (skipped && (!best || *skipped > *best))
            best = std::move(skipped);
    }
    return best;
}

// The value of the most specific entry for Xft.<name>; among equals the last.
std::optional<std::string_view> Lookup(const std::vector<Entry>& entries, std::string_view name) {
    const std::array<std::string_view, 2> resource{"Xft", name};
    std::optional<Score> bestScore;
    std::optional<std::string_view> value;
    for (const Entry& entry : entries) {
        auto score = Match(entry.Name, 0, resource, 0, {});
        // The choice rests on the name alone: if "Xft.dpi: abc" stands beside "*dpi: 96", the
        // first wins and its value is rejected later, with no return to 96.
        if (score && (!bestScore || *score >= *bestScore)) {
            bestScore = std::move(score);
            value = entry.Value;
        }
    }
    return value;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter because tolower is undefined for negative values, which a plain char
        // may hold.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// An absent value and an unknown word both give nullopt, so the caller cannot tell them apart.
template <typename T>
std::optional<T> Named(std::optional<std::string_view> value,
                       std::initializer_list<std::pair<std::string_view, T>> names) {
    if (!value)
        return std::nullopt;
    for (const auto& [name, meaning] : names) {
        if (EqualsIgnoringCase(*value, name))
            return meaning;
    }
    return std::nullopt;
}

std::optional<bool> Boolean(std::optional<std::string_view> value) {
    int number = 0;
    if (value && !value->empty()) {
        const auto [end, error] = std::from_chars(value->begin(), value->end(), number);
        // The whole value must be a number: "2" is true and "0" false, while "1x" falls through to
        // the words and matches none.
        if (error == std::errc() && end == value->end())
            return number != 0;
    }
    return Named<bool>(value, {{"true", true},
                               {"yes", true},
                               {"on", true},
                               {"false", false},
                               {"no", false},
                               {"off", false}});
}

// An absent value changes nothing. Otherwise exactly one of PixelsPerInch and RejectedDpi is set.
void ReadDpi(std::optional<std::string_view> value, DesktopResources& resources) {
    if (!value)
        return;
    double dpi = 0;
    const auto [end, error] = std::from_chars(value->begin(), value->end(), dpi);
    const bool number = !value->empty() && error == std::errc() && end == value->end();
    // from_chars also accepts "inf" and "nan", which lround cannot round meaningfully. The 0 marks
    // an unusable value and counts on LowestPixelsPerInch being above it.
    const long rounded = number && std::isfinite(dpi) ? std::lround(dpi) : 0;
    // The limits apply after rounding, so "95.6" is taken as 96. A value like "96dpi" is not
    // wholly a number and goes to RejectedDpi, cut to LongestShownDpi characters.
    if (rounded >= LowestPixelsPerInch && rounded <= HighestPixelsPerInch)
        resources.PixelsPerInch = int(rounded);
    else
        resources.RejectedDpi = value->size() > LongestShownDpi
                                    ? base::PrintableText(value->substr(0, LongestShownDpi)) + "..."
                                    : base::PrintableText(*value);
}

} // namespace

DesktopResources ParseDesktopResources(std::string_view text) {
    // The entries hold views into these strings, so the vector must stay alive and unaltered until
    // the last Lookup.
    std::vector<std::string> lines = LogicalLines(text);
    std::vector<Entry> entries;
    for (const std::string& line : lines) {
        if (auto entry = ParseEntry(line))
            entries.push_back(std::move(*entry));
    }
    using gdi::HintStyle, gdi::LcdFilter, gdi::SubpixelOrder;
    DesktopResources resources;
    ReadDpi(Lookup(entries, "dpi"), resources);
    resources.Text.Antialias = Boolean(Lookup(entries, "antialias"));
    resources.Text.Hinting = Boolean(Lookup(entries, "hinting"));
    resources.Text.Style =
        Named<HintStyle>(Lookup(entries, "hintstyle"), {{"hintnone", HintStyle::None},
                                                        {"hintslight", HintStyle::Slight},
                                                        {"hintmedium", HintStyle::Medium},
                                                        {"hintfull", HintStyle::Full}});
    resources.Text.Subpixels =
        Named<SubpixelOrder>(Lookup(entries, "rgba"), {{"none", SubpixelOrder::None},
                                                       {"rgb", SubpixelOrder::Rgb},
                                                       {"bgr", SubpixelOrder::Bgr},
                                                       {"vrgb", SubpixelOrder::VerticalRgb},
                                                       {"vbgr", SubpixelOrder::VerticalBgr}});
    resources.Text.Filter =
        Named<LcdFilter>(Lookup(entries, "lcdfilter"), {{"lcdnone", LcdFilter::None},
                                                        {"lcddefault", LcdFilter::Default},
                                                        {"lcdlight", LcdFilter::Light},
                                                        {"lcdlegacy", LcdFilter::Legacy}});
    return resources;
}

} // namespace wsi::x11
