#pragma once

#include "gdi/Objects.h"
#include "vcl/graphics/TColor.h"
#include "vcl/graphics/TGraphicsObject.h"

#include <cstdint>
#include <string>

namespace vcl {

enum class TFontCharset : std::uint8_t {};

enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of TFontStyle flags.
struct TFontStyles {
    std::uint8_t Bits = 0;
    bool Contains(TFontStyle style) const { return (Bits & style) != 0; }
    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

template <>
struct PropertyConverter<TFontCharset> {
    static TFontCharset From(const PropertyValue& value);
};
template <>
struct PropertyConverter<TFontStyles> {
    static TFontStyles From(const PropertyValue& value);
};

// A text font: face name, character height in pixels (negative) or size in points, colour,
// style and character set. A new font takes the face that the font-substitution table names for
// "MS Shell Dlg 2" (else "MS Sans Serif"), 8 points, the window-text colour.
class TFont : public TGraphicsObject {
public:
    TFont();

    static const ClassInfo& StaticClass();
    const ClassInfo& ClassType() const override { return StaticClass(); }

    void Assign(const TFont& other);

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    int Height() const { return height_; }
    void SetHeight(int height);
    // Points at this font's resolution: Height = -(size x ppi / 72), rounded to the nearest pixel.
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    // Stored and passed on with the description, which chooses no face by it (gdi::LogFont).
    TFontCharset Charset() const { return charset_; }
    void SetCharset(TFontCharset charset);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }

    // The description a device context selects.
    gdi::LogFont LogFont() const;

private:
    std::string name_;
    int height_;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontCharset charset_;
    int pixelsPerInch_;
};

} // namespace vcl
