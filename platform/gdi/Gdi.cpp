/*
 * Lays out, measures and draws text in a device context's selected font. DrawTextW and
 * DrawTextBoxes both turn the text into display lines through DisplayLines, which splits it, takes
 * out prefix marks and then wraps, and both place the lines with AlignedLeft and AlignedTop, so
 * the boxes agree with the drawing. Each display line carries the source position of its units,
 * which lets DrawTextBoxes report on the text as given. TextOutW skips the layout and hands its
 * text straight to the device context.
 */
#include "gdi/Gdi.h"

#include "gdi/RealisedFont.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

namespace {

// A line as it is drawn: prefix marks taken out, with the positions of the units they underline
// and, for each unit, where it stands in the text given.
struct DisplayLine {
    std::u16string Text;
    // Indices into Text; each is below Text.size(), since a mark is recorded only when a unit
    // follows it.
    std::vector<std::size_t> Underlined;
    // Kept the same length as Text by each function that builds a line.
    std::vector<std::size_t> Source;
};

std::optional<std::u16string_view> TextOf(const char16_t* text, int count) {
    if (count == -1 && text != nullptr)
        return std::u16string_view(text);
    // A null pointer passes only with a count of 0, as empty text; negative counts other than -1
    // are refused.
    if (count < 0 || (count > 0 && text == nullptr))
        return std::nullopt;
    return std::u16string_view(text, std::size_t(count));
}

// The line as it stands, its units from `start` on in the text given.
DisplayLine AsItStands(std::u16string_view line, std::size_t start) {
    DisplayLine display{std::u16string(line), {}, {}};
    for (std::size_t i = 0; i < line.size(); ++i)
        display.Source.push_back(start + i);
    return display;
}

DisplayLine WithoutPrefixes(std::u16string_view line, std::size_t start) {
    DisplayLine display;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != u'&') {
            display.Text.push_back(line[i]);
            display.Source.push_back(start + i);
        } else if (i + 1 < line.size() && line[i + 1] == u'&') {
            display.Text.push_back(u'&');
            // The second mark is the one recorded as drawn: "a&&b" gives "a&b" with sources 0, 2
            // and 3.
            display.Source.push_back(start + i + 1);
            ++i;
        } else if (i + 1 < line.size()) {
            // The marked unit is not in Text yet, so the present size is the index it will get:
            // "E&xit" records 1.
            display.Underlined.push_back(display.Text.size());
        }
        // A mark at the very end has nothing to underline and is dropped.
    }
    return display;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find_first_of(u"\r\n", start)) != text.npos;) {
        lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
    }
    // The rest is added even when empty, so the result is never empty, and "a" followed by CR LF
    // gives two lines, "a" and an empty one.
    lines.push_back(text.substr(start));
    return lines;
}

// The units [from, to) of `line` as a line of their own.
DisplayLine Piece(const DisplayLine& line, std::size_t from, std::size_t to) {
    DisplayLine piece{
        line.Text.substr(from, to - from),
        {},
        {line.Source.begin() + std::ptrdiff_t(from), line.Source.begin() + std::ptrdiff_t(to)}};
    for (const std::size_t index : line.Underlined)
        if (index >= from && index < to)
            piece.Underlined.push_back(index - from);
    return piece;
}

// Where the line that starts at `from` ends when it may be `width` wide: after the last space
// that fits, else before the first unit that does not fit (at least one unit per line).
std::size_t BreakAt(const RealisedFont& font, std::u16string_view text, std::size_t from,
                    int width) {
    std::size_t lastSpace = 0;
    int used = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == u' ') {
            // A space is never the unit that overflows, though its advance counts: spaces may hang
            // over the edge, and AppendWrapped trims them.
            lastSpace = i;
        } else if (used + font.Advance(text[i]) > width) {
            // With advances of 10 and a width of 50, "one two" overflows at index 5 and breaks at
            // the space, 3, while "abcdefg" breaks at 5. When the first unit is already too wide,
            // from + 1 still moves the caller on.
            return lastSpace > from ? lastSpace : std::max(i, from + 1);
        }
        used += font.Advance(text[i]);
    }
    return text.size();
}

void AppendWrapped(const RealisedFont& font, const DisplayLine& line, int width,
                   std::vector<DisplayLine>& lines) {
    const std::u16string_view text = line.Text;
    std::size_t from = 0;
    // Runs at least once, so an empty line still yields one empty piece and keeps its height.
    do {
        const std::size_t end = BreakAt(font, text, from, width);
        std::size_t shown = end;
        while (shown > from && text[shown - 1] == u' ')
            --shown;
        lines.push_back(Piece(line, from, shown));
        from = end;
        while (from < text.size() && text[from] == u' ')
            ++from;
    } while (from < text.size());
}

std::vector<DisplayLine> DisplayLines(const RealisedFont& font, std::u16string_view text,
                                      const RECT& rect, UINT format) {
    std::vector<DisplayLine> lines;
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool wrap = !single && (format & DT_WORDBREAK) != 0;
    for (const std::u16string_view part : single ? std::vector{text} : SplitLines(text)) {
        // The part is a view into `text`, so the pointer difference is its offset in the text
        // given.
        const auto start = std::size_t(part.data() - text.data());
        DisplayLine line =
            (format & DT_NOPREFIX) != 0 ? AsItStands(part, start) : WithoutPrefixes(part, start);
        if (wrap)
            AppendWrapped(font, line, rect.Width(), lines);
        else
            lines.push_back(std::move(line));
    }
    return lines;
}

int AlignedLeft(const RECT& rect, int width, UINT format) {
    // A line wider than the rectangle sticks out on both sides: 140 in a width of 100 starts 20 to
    // the left of it.
    if ((format & DT_CENTER) != 0)
        return rect.left + (rect.Width() - width) / 2;
    if ((format & DT_RIGHT) != 0)
        return rect.right - width;
    return rect.left;
}

int AlignedTop(const RECT& rect, int height, UINT format) {
    if ((format & DT_SINGLELINE) == 0)
        return rect.top;
    if ((format & DT_VCENTER) != 0)
        return rect.top + (rect.Height() - height) / 2;
    if ((format & DT_BOTTOM) != 0)
        return rect.bottom - height;
    return rect.top;
}

void DrawPrefixUnderlines(DeviceContext& dc, POINT cell, const DisplayLine& line) {
    const RealisedFont& font = dc.Font();
    const FontMetrics& metrics = font.Metrics();
    const int top = cell.y + metrics.Ascent + metrics.UnderlinePosition;
    const std::u16string_view text = line.Text;
    for (const std::size_t index : line.Underlined) {
        // Advances simply add up, without kerning, so the width of the units before it is where
        // the marked unit starts.
        const int left = cell.x + font.TextWidth(text.substr(0, index));
        dc.FillRect({left, top, left + font.Advance(text[index]), top + metrics.UnderlineThickness},
                    {BS_SOLID, dc.TextColor()});
    }
}

void DrawLines(DeviceContext& dc, const std::vector<DisplayLine>& lines, const RECT& rect,
               UINT format) {
    const RealisedFont& font = dc.Font();
    const int lineHeight = font.Metrics().Height;
    // The optional setting is saved rather than Clip(), so that an absent one can be put back as
    // absent.
    const std::optional<RECT> clip = dc.ClipSetting();
    // `rect` is moved by the origin before it meets Clip(), and the intersection can only narrow
    // the clip already in force.
    if ((format & DT_NOCLIP) == 0)
        dc.SetClip(IntersectRect(dc.Clip(), OffsetRect(rect, dc.Origin().x, dc.Origin().y)));
    POINT cell{0, AlignedTop(rect, lineHeight * int(lines.size()), format)};
    for (const DisplayLine& line : lines) {
        cell.x = AlignedLeft(rect, font.TextWidth(line.Text), format);
        dc.TextOut(cell.x, cell.y, line.Text);
        if ((format & DT_HIDEPREFIX) == 0)
            DrawPrefixUnderlines(dc, cell, line);
        cell.y += lineHeight;
    }
    dc.RestoreClip(clip);
}

} // namespace

int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, UINT format) {
    const std::optional<std::u16string_view> view = TextOf(text, count);
    if (dc == nullptr || rect == nullptr || !view)
        return 0;
    const RealisedFont& font = dc->Font();
    // Measuring one line as it stands, the commonest call, needs no line records.
    if ((format & (DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX)) ==
        (DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX)) {
        // DisplayLines would give this text as one unchanged line, so the result matches the
        // general path below.
        rect->right = rect->left + font.TextWidth(*view);
        rect->bottom = rect->top + font.Metrics().Height;
        return font.Metrics().Height;
    }
    // With DT_CALCRECT the incoming width is what DT_WORDBREAK wraps at, so it is read here,
    // before `right` is overwritten.
    const std::vector<DisplayLine> lines = DisplayLines(font, *view, *rect, format);
    const int height = font.Metrics().Height * int(lines.size());
    if ((format & DT_CALCRECT) == 0) {
        DrawLines(*dc, lines, *rect, format);
        return height;
    }
    int width = 0;
    for (const DisplayLine& line : lines)
        width = std::max(width, font.TextWidth(line.Text));
    rect->right = rect->left + width;
    rect->bottom = rect->top + height;
    return height;
}

std::vector<RECT> DrawTextBoxes(HDC dc, std::u16string_view text, const RECT& rect, UINT format) {
    std::vector<RECT> boxes(text.size());
    if (dc == nullptr)
        return boxes;
    const RealisedFont& font = dc->Font();
    const int lineHeight = font.Metrics().Height;
    const std::vector<DisplayLine> lines = DisplayLines(font, text, rect, format);
    std::vector<bool> shown(text.size());
    int top = AlignedTop(rect, lineHeight * int(lines.size()), format);
    for (const DisplayLine& line : lines) {
        int left = AlignedLeft(rect, font.TextWidth(line.Text), format);
        for (std::size_t i = 0; i < line.Text.size(); ++i) {
            const int right = left + font.Advance(line.Text[i]);
            boxes[line.Source[i]] = {left, top, right, top + lineHeight};
            shown[line.Source[i]] = true;
            left = right;
        }
        top += lineHeight;
    }
    // A unit not drawn stands where the one before it ends, with no width.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (shown[i])
            continue;
        // The box before is already final, so a run of undrawn units, such as CR LF, collapses
        // onto the same edge; an undrawn first unit takes the rectangle's top left corner.
        const RECT before = i > 0 ? boxes[i - 1] : RECT{rect.left, rect.top, rect.left, rect.top};
        boxes[i] = {before.right, before.top, before.right, before.top + lineHeight};
    }
    return boxes;
}

bool TextOutW(HDC dc, int x, int y, const char16_t* text, int count) {
    const std::optional<std::u16string_view> view = TextOf(text, count);
    // A count of -1 is refused here, though TextOf would accept it as zero-terminated text.
    if (dc == nullptr || count < 0 || !view)
        return false;
    dc->TextOut(x, y, *view);
    return true;
}

} // namespace gdi
