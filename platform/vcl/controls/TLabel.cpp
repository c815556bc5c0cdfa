/*
 * Measures, paints and describes a caption. PaintWindow, TextExtent and AccessibleContent use the
 * same font and take their flags from Format, so sizes, character boxes and the painted lines
 * follow the same layout rules.
 */
#include "vcl/controls/TLabel.h"

#include "gdi/Gdi.h"
#include "gdi/Surface.h"
#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/rtti/ClassBuilder.h"

namespace vcl {
namespace {

// True when a high surrogate at i is followed by a low one, as in D83D DE00. The size check comes
// first so that a caption's last unit is never read past.
bool StartsPair(const UnicodeString& text, std::size_t i) {
    return i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

} // namespace

const ClassInfo& TLabel::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<TLabel>("TLabel", &TWinControl::StaticClass()).Build();
    return info;
}

TLabel::TLabel(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 65, 17);
}

AccessibleDescription TLabel::Describe() const {
    AccessibleDescription description = TWinControl::Describe();
    description.Role = AccessibleRole::Label;
    description.Name = caption_;
    return description;
}

std::optional<AccessibleText> TLabel::AccessibleContent() const {
    AccessibleText text;
    text.Characters = Utf16ToUtf32(caption_);
    // Measuring draws nothing, so any surface serves.
    gdi::Surface scratch(1, 1, 0);
    gdi::DeviceContext dc(scratch);
    dc.SelectFont(Font()->LogFont());
    // These boxes are per UTF-16 unit, while Characters has one entry per code point, so they must
    // be merged to match. A letter followed by a surrogate pair gives three units but two boxes.
    const std::vector<gdi::RECT> units = gdi::DrawTextBoxes(&dc, caption_, ClientRect(), Format());
    // A character of two code units takes the boxes of both.
    for (std::size_t i = 0; i < units.size(); ++i) {
        const bool pair = StartsPair(caption_, i);
        text.Boxes.push_back(pair ? gdi::UnionRect(units[i], units[i + 1]) : units[i]);
        // Skips the second half of a pair, whose box is already merged.
        i += pair ? 1 : 0;
    }
    return text;
}

void TLabel::SetCaption(const UnicodeString& caption) {
    caption_ = caption;
    Invalidate();
    NotifyAccessibility(*this, AccessibleChange::Content);
}

void TLabel::SetWordWrap(bool wordWrap) {
    wordWrap_ = wordWrap;
    Invalidate();
}

// DT_NOPREFIX keeps an ampersand in the caption as plain text.
gdi::UINT TLabel::Format() const {
    return gdi::DT_NOPREFIX | (wordWrap_ ? gdi::DT_WORDBREAK : gdi::DT_SINGLELINE);
}

gdi::SIZE TLabel::TextExtent(int maxWidth) const {
    // Measuring draws nothing, so any surface serves.
    gdi::Surface scratch(1, 1, 0);
    gdi::DeviceContext dc(scratch);
    dc.SelectFont(Font()->LogFont());
    gdi::RECT rect{0, 0, maxWidth, 0};
    // DT_CALCRECT resizes rect to the text instead of drawing. As rect starts at (0, 0), its right
    // and bottom are the size.
    gdi::DrawTextW(&dc, caption_.data(), int(caption_.size()), &rect, Format() | gdi::DT_CALCRECT);
    return {rect.right, rect.bottom};
}

void TLabel::PaintWindow(gdi::HDC dc) {
    dc->SelectFont(Font()->LogFont());
    dc->SetTextColor(ColorToRGB(Font()->Color()));
    dc->SetBkMode(gdi::TRANSPARENT);
    gdi::RECT rect = ClientRect();
    gdi::DrawTextW(dc, caption_.data(), int(caption_.size()), &rect, Format());
}

} // namespace vcl
