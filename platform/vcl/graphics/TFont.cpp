/*
 * Stores a font's description, converts between points and pixels, and registers the properties
 * through which a font can be set by name. Height in pixels is the stored measure; Size is worked
 * out from it and the font's own resolution. Setters call Changed only on a real difference, and
 * LogFont builds the description for a device context from the current fields.
 */
#include "vcl/graphics/TFont.h"

#include "base/MulDiv.h"
#include "base/ScreenResolution.h"
#include "gdi/FontSubstitute.h"
#include "vcl/rtti/ClassBuilder.h"

#include <array>

namespace vcl {
namespace {

std::string DefaultFaceName() {
    return gdi::FontSubstitute("MS Shell Dlg 2").value_or("MS Sans Serif");
}

} // namespace

TFontCharset PropertyConverter<TFontCharset>::From(const PropertyValue& value) {
    static constexpr std::array<IdentEntry<TFontCharset>, 3> names{{
        {"ANSI_CHARSET", TFontCharset(gdi::ANSI_CHARSET)},
        {"DEFAULT_CHARSET", TFontCharset(gdi::DEFAULT_CHARSET)},
        {"SYMBOL_CHARSET", TFontCharset(gdi::SYMBOL_CHARSET)},
    }};
    return IdentToValue<TFontCharset>(names, value, "TFontCharset", true);
}

TFontStyles PropertyConverter<TFontStyles>::From(const PropertyValue& value) {
    static constexpr std::array<IdentEntry<TFontStyle>, 4> names{{
        {"fsBold", fsBold},
        {"fsItalic", fsItalic},
        {"fsUnderline", fsUnderline},
        {"fsStrikeOut", fsStrikeOut},
    }};
    const auto* set = std::get_if<SetValue>(&value);
    // A value of another kind is refused before any member is read. An empty set is valid and
    // gives a plain style.
    if (set == nullptr)
        ThrowWrongKind(value, "a set");
    TFontStyles styles;
    // Each member name is looked up and its bit added, so order and duplicates don't matter:
    // fsBold with fsUnderline gives 1 | 4 = 5.
    for (const std::string& member : set->Members)
        styles.Bits |= IdentToValue<TFontStyle>(names, Identifier{member}, "TFontStyle", false);
    return styles;
}

const ClassInfo& TFont::StaticClass() {
    // Built once, at the first call, and shared by all fonts afterwards.
    static const ClassInfo info = ClassBuilder<TFont>("TFont", &TPersistent::StaticClass())
                                      .Property("Charset", &TFont::SetCharset)
                                      .Property("Color", &TFont::SetColor)
                                      .Property("Height", &TFont::SetHeight)
                                      .Property("Name", &TFont::SetName)
                                      .Property("Size", &TFont::SetSize)
                                      .Property("Style", &TFont::SetStyle)
                                      .Build();
    return info;
}

TFont::TFont()
    : name_(DefaultFaceName()), charset_(TFontCharset(gdi::DEFAULT_CHARSET)),
      pixelsPerInch_(base::ScreenPixelsPerInch()) {
    // Set in the body because height_ is declared before pixelsPerInch_, and an initialiser would
    // read the resolution before it has a value. At 96 pixels per inch, 8 points give 8 * 96 / 72
    // = 10.67, stored as -11.
    height_ = -base::MulDiv(8, pixelsPerInch_, 72);
}

// Copies the fields directly, so there is one Changed call for the whole font and not one per
// property. It comes even when both fonts were equal. The resolution is copied too, which keeps
// Size the same as in the source.
void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    charset_ = other.charset_;
    pixelsPerInch_ = other.pixelsPerInch_;
    Changed();
}

void TFont::SetName(const std::string& name) {
    if (name == name_)
        return;
    name_ = name;
    Changed();
}

void TFont::SetHeight(int height) {
    if (height == height_)
        return;
    height_ = height;
    Changed();
}

int TFont::Size() const {
    // Rounding can hide small differences: -11 at 96 pixels per inch is 8.25 points and reads as
    // 8. A positive height gives a negative size.
    return -base::MulDiv(height_, 72, pixelsPerInch_);
}

void TFont::SetSize(int points) {
    // Going through SetHeight means that a size which rounds to the present height changes nothing
    // and calls no Changed. At 96 pixels per inch, 12 points become -16.
    SetHeight(-base::MulDiv(points, pixelsPerInch_, 72));
}

void TFont::SetColor(TColor color) {
    if (color == color_)
        return;
    color_ = color;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_)
        return;
    style_ = style;
    Changed();
}

void TFont::SetCharset(TFontCharset charset) {
    if (charset == charset_)
        return;
    charset_ = charset;
    Changed();
}

// The colour is not part of the description; TCanvas sets it separately as the text colour when it
// selects the font.
gdi::LogFont TFont::LogFont() const {
    gdi::LogFont font;
    font.Height = height_;
    font.Weight = style_.Contains(fsBold) ? gdi::FW_BOLD : gdi::FW_NORMAL;
    font.Italic = style_.Contains(fsItalic);
    font.Underline = style_.Contains(fsUnderline);
    font.StrikeOut = style_.Contains(fsStrikeOut);
    font.Charset = std::uint8_t(charset_);
    font.FaceName = name_;
    return font;
}

} // namespace vcl
