#include "gdi/font/FontConfig.h"

#include <stdexcept>

namespace gdi {

namespace {

const FcChar8* FcText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

std::string PatternString(const FcPattern& pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(&pattern, object, 0, &value) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(value);
}

std::optional<FaceLocation> FaceOf(const FcPattern& pattern) {
    FaceLocation face{PatternString(pattern, FC_FILE), 0, PatternString(pattern, FC_FAMILY)};
    if (face.Path.empty())
        return std::nullopt;
    FcPatternGetInteger(&pattern, FC_INDEX, 0, &face.Index);
    return face;
}

FcPatternPtr Referenced(FcPattern* pattern) {
    FcPatternReference(pattern);
    return FcPatternPtr(pattern);
}

bool BoolOf(const FcPattern& pattern, const char* object, bool fallback) {
    FcBool value = fallback ? FcTrue : FcFalse;
    FcPatternGetBool(&pattern, object, 0, &value);
    return value != FcFalse;
}

int IntegerOf(const FcPattern& pattern, const char* object, int fallback) {
    int value = fallback;
    FcPatternGetInteger(&pattern, object, 0, &value);
    return value;
}

bool Has(const FcPattern& pattern, const char* object) {
    FcValue value;
    return FcPatternGet(&pattern, object, 0, &value) == FcResultMatch;
}

int FcHintStyle(HintStyle style) {
    switch (style) {
    case HintStyle::None:
        return FC_HINT_NONE;
    case HintStyle::Slight:
        return FC_HINT_SLIGHT;
    case HintStyle::Medium:
        return FC_HINT_MEDIUM;
    case HintStyle::Full:
        break;
    }
    return FC_HINT_FULL;
}

HintStyle HintStyleOf(int style) {
    switch (style) {
    case FC_HINT_NONE:
        return HintStyle::None;
    case FC_HINT_SLIGHT:
        return HintStyle::Slight;
    case FC_HINT_MEDIUM:
        return HintStyle::Medium;
    default:
        return HintStyle::Full;
    }
}

int FcRgba(SubpixelOrder order) {
    switch (order) {
    case SubpixelOrder::None:
        return FC_RGBA_NONE;
    case SubpixelOrder::Rgb:
        return FC_RGBA_RGB;
    case SubpixelOrder::Bgr:
        return FC_RGBA_BGR;
    case SubpixelOrder::VerticalRgb:
        return FC_RGBA_VRGB;
    case SubpixelOrder::VerticalBgr:
        break;
    }
    return FC_RGBA_VBGR;
}

SubpixelOrder SubpixelOrderOf(int rgba) {
    switch (rgba) {
    case FC_RGBA_RGB:
        return SubpixelOrder::Rgb;
    case FC_RGBA_BGR:
        return SubpixelOrder::Bgr;
    case FC_RGBA_VRGB:
        return SubpixelOrder::VerticalRgb;
    case FC_RGBA_VBGR:
        return SubpixelOrder::VerticalBgr;
    default:
        return SubpixelOrder::None;
    }
}

int FcLcdFilter(LcdFilter filter) {
    switch (filter) {
    case LcdFilter::None:
        return FC_LCD_NONE;
    case LcdFilter::Default:
        return FC_LCD_DEFAULT;
    case LcdFilter::Light:
        return FC_LCD_LIGHT;
    case LcdFilter::Legacy:
        break;
    }
    return FC_LCD_LEGACY;
}

LcdFilter LcdFilterOf(int filter) {
    switch (filter) {
    case FC_LCD_NONE:
        return LcdFilter::None;
    case FC_LCD_LIGHT:
        return LcdFilter::Light;
    case FC_LCD_LEGACY:
        return LcdFilter::Legacy;
    default:
        return LcdFilter::Default;
    }
}

// The desktop's settings where the pattern says nothing yet, as Cairo adds its font options:
// after the configuration's substitutions and before fontconfig's defaults.
void AddDesktopSettings(FcPattern& pattern, const DesktopTextSettings& desktop) {
    if (desktop.Antialias && !Has(pattern, FC_ANTIALIAS))
        FcPatternAddBool(&pattern, FC_ANTIALIAS, *desktop.Antialias ? FcTrue : FcFalse);
    if (desktop.Hinting && !Has(pattern, FC_HINTING))
        FcPatternAddBool(&pattern, FC_HINTING, *desktop.Hinting ? FcTrue : FcFalse);
    if (desktop.Style && !Has(pattern, FC_HINT_STYLE))
        FcPatternAddInteger(&pattern, FC_HINT_STYLE, FcHintStyle(*desktop.Style));
    if (desktop.Subpixels && !Has(pattern, FC_RGBA))
        FcPatternAddInteger(&pattern, FC_RGBA, FcRgba(*desktop.Subpixels));
    if (desktop.Filter && !Has(pattern, FC_LCD_FILTER))
        FcPatternAddInteger(&pattern, FC_LCD_FILTER, FcLcdFilter(*desktop.Filter));
}

// Where neither the configuration nor the desktop chose a hinting style, slight hinting, as
// fontconfig's own default configuration chooses, rather than its built-in full hinting.
void AddRenderingDefaults(FcPattern& pattern) {
    const RenderSettings defaults;
    if (!Has(pattern, FC_HINT_STYLE))
        FcPatternAddInteger(&pattern, FC_HINT_STYLE, FcHintStyle(defaults.Hinting));
}

} // namespace

std::unique_ptr<FontConfig> FontConfig::FromSystem() {
    // A system whose configuration cannot be loaded still works, with no fonts.
    FcConfig* config = FcInitLoadConfigAndFonts();
    return std::unique_ptr<FontConfig>(
        new FontConfig(config != nullptr ? config : FcConfigCreate()));
}

std::unique_ptr<FontConfig> FontConfig::FromFiles(const std::vector<std::string>& paths) {
    std::unique_ptr<FontConfig> config(new FontConfig(FcConfigCreate()));
    for (const std::string& path : paths)
        if (!FcConfigAppFontAddFile(config->config_.get(), FcText(path)))
            throw std::runtime_error("cannot read font file " + path);
    return config;
}

FcPatternPtr FontConfig::Describe(const std::string& family, int weight, bool italic) {
    FcPatternPtr pattern(FcPatternCreate());
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, FcText(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    return pattern;
}

FcPatternPtr FontConfig::Request(const FcPattern& description) const {
    FcPatternPtr pattern(FcPatternDuplicate(&description));
    FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

FcPatternPtr FontConfig::SizedRequest(const FcPattern& description, int ppem,
                                      const DesktopTextSettings& desktop) const {
    FcPatternPtr pattern(FcPatternDuplicate(&description));
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, double(ppem));
    FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
    AddDesktopSettings(*pattern, desktop);
    AddRenderingDefaults(*pattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

std::optional<KnownFace> FontConfig::Match(FcPattern& request) const {
    FcResult result = FcResultNoMatch;
    FcPatternPtr match(FcFontMatch(config_.get(), &request, &result));
    if (!match)
        return std::nullopt;
    std::optional<FaceLocation> location = FaceOf(*match);
    if (!location)
        return std::nullopt;
    // The match carries the request and the rules for fonts; the rendering settings are asked
    // per size from the face's own pattern.
    const FcPatternPtr file(FcPatternCreate());
    FcPatternAddString(file.get(), FC_FILE, FcText(location->Path));
    FcPatternAddInteger(file.get(), FC_INDEX, location->Index);
    FcFontSet* listed = FcFontList(config_.get(), file.get(), nullptr);
    if (listed != nullptr && listed->nfont > 0)
        match = Referenced(listed->fonts[0]);
    if (listed != nullptr)
        FcFontSetDestroy(listed);
    return KnownFace{std::move(*location), std::move(match)};
}

std::vector<FallbackFace> FontConfig::Sort(FcPattern& request) {
    ++sorts_;
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config_.get(), &request, FcTrue, nullptr, &result);
    std::vector<FallbackFace> faces;
    for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
        FcPattern& font = *sorted->fonts[i];
        FcCharSet* chars = nullptr;
        std::optional<FaceLocation> face = FaceOf(font);
        if (face && FcPatternGetCharSet(&font, FC_CHARSET, 0, &chars) == FcResultMatch)
            faces.push_back(
                {{std::move(*face), Referenced(&font)}, FcCharSetPtr(FcCharSetCopy(chars))});
    }
    if (sorted != nullptr)
        FcFontSetDestroy(sorted);
    return faces;
}

RenderSettings FontConfig::Settings(FcPattern& sizedRequest, FcPattern& font) const {
    const FcPatternPtr prepared(FcFontRenderPrepare(config_.get(), &sizedRequest, &font));
    RenderSettings settings;
    if (!prepared)
        return settings;
    const FcPattern& face = *prepared;
    settings.Antialias = BoolOf(face, FC_ANTIALIAS, true);
    settings.Hinting = BoolOf(face, FC_HINTING, true)
                           ? HintStyleOf(IntegerOf(face, FC_HINT_STYLE, FC_HINT_FULL))
                           : HintStyle::None;
    settings.Autohint = BoolOf(face, FC_AUTOHINT, false);
    settings.Subpixels = SubpixelOrderOf(IntegerOf(face, FC_RGBA, FC_RGBA_UNKNOWN));
    settings.Filter = LcdFilterOf(IntegerOf(face, FC_LCD_FILTER, FC_LCD_DEFAULT));
    settings.EmbeddedBitmaps = BoolOf(face, FC_EMBEDDED_BITMAP, false);
    return settings;
}

} // namespace gdi
