/*
 * Answers which face fits a description, which faces can stand in for it and how a face is
 * rendered, by asking one fontconfig configuration. A description becomes a pattern that passes
 * through the configuration's rules and then the defaults, and the result is turned back into the
 * font system's own types. SortFaces and FontOf both fill fonts_ with the faces' unprepared
 * patterns, from which Settings prepares a face for one request. Strings and patterns that
 * fontconfig returns are copied or referenced before their owner is freed.
 */
#include "gdi/font/FontConfig.h"

#include "gdi/font/ConfigIncludes.h"

#include <algorithm>
#include <dlfcn.h>
#include <stdexcept>

namespace gdi {

namespace {

const FcChar8* FcText(const std::string& text) {
    return reinterpret_cast<const FcChar8*>(text.c_str());
}

// The string belongs to the pattern, so it is copied out here; a missing value gives an empty
// string.
std::string PatternString(const FcPattern& pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(&pattern, object, 0, &value) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(value);
}

// A pattern without a file names no usable face. The index stays 0 when the pattern has none.
std::optional<FaceLocation> FaceOf(const FcPattern& pattern) {
    FaceLocation face{PatternString(pattern, FC_FILE), 0, PatternString(pattern, FC_FAMILY)};
    if (face.Path.empty())
        return std::nullopt;
    FcPatternGetInteger(&pattern, FC_INDEX, 0, &face.Index);
    return face;
}

// Takes a reference of its own, so the pattern outlives the font set it came from: destroying the
// set or the pointer only drops one reference.
FcPatternPtr Referenced(FcPattern* pattern) {
    FcPatternReference(pattern);
    return FcPatternPtr(pattern);
}

// A missing value leaves `fallback` in place, and a value other than FcFalse counts as true.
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

// FcPatternGet lends the value without copying it, so there is nothing to free.
bool Has(const FcPattern& pattern, const char* object) {
    FcValue value;
    return FcPatternGet(&pattern, object, 0, &value) == FcResultMatch;
}

// The last style leaves the switch, so that the function returns a value on every path.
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

// Numbers fontconfig does not define here fall to full hinting, the same value Settings falls back
// to.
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

// Both FC_RGBA_NONE and FC_RGBA_UNKNOWN end up as None, so an unstated order means no subpixel
// rendering.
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
    // A setting the desktop leaves unset adds nothing and stays open for the defaults. Without the
    // Has checks, a second value would be appended behind the one a rule chose.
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
    // This must run before FcDefaultSubstitute, which fills in full hinting and would leave no gap
    // to find.
    const RenderSettings defaults;
    if (!Has(pattern, FC_HINT_STYLE))
        FcPatternAddInteger(&pattern, FC_HINT_STYLE, FcHintStyle(defaults.Hinting));
}

// An empty family is left out, so that the configuration's rules can supply one. A weight of 0 or
// less means regular, 400, which is converted to fontconfig's own scale: 400 becomes 80 and 700
// becomes 200.
FcPatternPtr Described(const FaceDescription& description) {
    FcPatternPtr pattern(FcPatternCreate());
    if (!description.Family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, FcText(description.Family));
    const int weight = description.Weight > 0 ? description.Weight : 400;
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT,
                        description.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    return pattern;
}

// Walks the set page by page; a page holds 256 characters as 8 words of 32 bits.
CodeRanges RangesOf(const FcCharSet& chars) {
    CodeRanges ranges;
    FcChar32 map[FC_CHARSET_MAP_SIZE];
    FcChar32 next = 0;
    for (FcChar32 page = FcCharSetFirstPage(&chars, map, &next); page != FC_CHARSET_DONE;
         page = FcCharSetNextPage(&chars, map, &next))
        for (int word = 0; word < FC_CHARSET_MAP_SIZE; ++word)
            for (int bit = 0; bit < 32; ++bit)
                if ((map[word] >> bit & 1) != 0) {
                    // For page 0x400, word 1 and bit 3 this gives 0x400 + 35 = 0x423. Characters
                    // reach Append in ascending order.
                    const char32_t character = page + char32_t(word * 32 + bit);
                    ranges.Append(character, character);
                }
    return ranges;
}

// Takes over `list`: the strings are copied before FcStrListDone frees it, so the caller must not
// use it again.
void AddAll(std::vector<std::string>& paths, FcStrList* list) {
    for (FcChar8* path = FcStrListNext(list); path != nullptr; path = FcStrListNext(list))
        paths.emplace_back(reinterpret_cast<const char*>(path));
    FcStrListDone(list);
}

} // namespace

std::unique_ptr<FontConfig> FontConfig::FromSystem() {
    // A system whose configuration cannot be loaded still works, with no fonts.
    FcConfig* config = FcInitLoadConfigAndFonts();
    return std::unique_ptr<FontConfig>(
        new FontConfig(config != nullptr ? config : FcConfigCreate()));
}

// When a file is refused, the exception frees the configuration built so far.
std::unique_ptr<FontConfig> FontConfig::FromFiles(const std::vector<std::string>& paths) {
    std::unique_ptr<FontConfig> config(new FontConfig(FcConfigCreate()));
    for (const std::string& path : paths)
        if (!FcConfigAppFontAddFile(config->config_.get(), FcText(path)))
            throw std::runtime_error("cannot read font file " + path);
    return config;
}

// The rules run before the defaults; the other way round they would see default values as if the
// description had asked for them.
FcPatternPtr FontConfig::Request(const FaceDescription& description) const {
    FcPatternPtr pattern = Described(description);
    FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

FcPatternPtr FontConfig::SizedRequest(const FaceDescription& description, int ppem,
                                      const DesktopTextSettings& desktop) const {
    FcPatternPtr pattern = Described(description);
    // The size goes in before the substitutions, so that rules testing the pixel size can apply.
    FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, double(ppem));
    FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
    AddDesktopSettings(*pattern, desktop);
    AddRenderingDefaults(*pattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

std::optional<FaceLocation> FontConfig::Match(const FaceDescription& description) {
    const FcPatternPtr request = Request(description);
    FcResult result = FcResultNoMatch;
    // FcFontMatch returns a new pattern already prepared with the request and the font rules, so
    // it is not kept in fonts_, which holds unprepared ones.
    const FcPatternPtr match(FcFontMatch(config_.get(), request.get(), &result));
    if (!match)
        return std::nullopt;
    return FaceOf(*match);
}

std::vector<FallbackFace> FontConfig::SortFaces(const FaceDescription& description) {
    const FcPatternPtr request = Request(description);
    FcResult result = FcResultNoMatch;
    // FcTrue trims the list: a face that adds no characters to those before it is dropped. The
    // order is best match first.
    FcFontSet* sorted = FcFontSort(config_.get(), request.get(), FcTrue, nullptr, &result);
    std::vector<FallbackFace> faces;
    for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
        FcPattern& font = *sorted->fonts[i];
        FcCharSet* chars = nullptr;
        std::optional<FaceLocation> face = FaceOf(font);
        if (!face || FcPatternGetCharSet(&font, FC_CHARSET, 0, &chars) != FcResultMatch)
            continue;
        // The sorted fonts are the faces' own patterns, before any rule for fonts.
        fonts_.try_emplace({face->Path, face->Index}, Referenced(&font));
        // The path is moved only now, because the key for fonts_ above still needed it. The
        // character set belongs to the font and is read before the sorted set is destroyed.
        faces.push_back({std::move(*face), RangesOf(*chars)});
    }
    if (sorted != nullptr)
        FcFontSetDestroy(sorted);
    return faces;
}

// One lookup both finds the entry and reserves it. An entry left null records that the face is
// unknown, so the configuration is not searched for it again. The returned pointer stays owned by
// fonts_.
FcPattern* FontConfig::FontOf(const FaceLocation& face) {
    auto [entry, added] = fonts_.try_emplace({face.Path, face.Index});
    if (!added)
        return entry->second.get();
    const FcPatternPtr file(FcPatternCreate());
    FcPatternAddString(file.get(), FC_FILE, FcText(face.Path));
    FcPatternAddInteger(file.get(), FC_INDEX, face.Index);
    // The null object set asks for all properties of the font, not a selection.
    FcFontSet* listed = FcFontList(config_.get(), file.get(), nullptr);
    if (listed != nullptr && listed->nfont > 0)
        entry->second = Referenced(listed->fonts[0]);
    if (listed != nullptr)
        FcFontSetDestroy(listed);
    return entry->second.get();
}

FontConfig::Watched FontConfig::WatchedPaths() const {
    Watched watched;
    std::vector<std::string>& paths = watched.Paths;
    AddAll(paths, FcConfigGetConfigFiles(config_.get()));
    // Only the entries up to here are configuration files; the count is kept because `paths` grows
    // in the loop below, which must not read directories or named paths as configurations.
    const std::size_t configFiles = paths.size();
    AddAll(paths, FcConfigGetConfigDirs(config_.get()));
    AddAll(paths, FcConfigGetFontDirs(config_.get()));
    AddAll(watched.Caches, FcConfigGetCacheDirs(config_.get()));
    for (std::size_t i = 0; i < configFiles; ++i) {
        NamedPaths named = PathsNamedIn(paths[i]);
        paths.insert(paths.end(), named.Paths.begin(), named.Paths.end());
        watched.Caches.insert(watched.Caches.end(), named.Caches.begin(), named.Caches.end());
    }
    // The cache directories are in both lists, so Caches is a subset of Paths.
    paths.insert(paths.end(), watched.Caches.begin(), watched.Caches.end());
    if (Dl_info library{};
        dladdr(reinterpret_cast<void*>(FcInit), &library) != 0 && library.dli_fname != nullptr)
        paths.emplace_back(library.dli_fname);
    // Sorting brings equal paths together, as std::unique removes only neighbours. Caches is left
    // unsorted and may hold duplicates.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return watched;
}

RenderSettings FontConfig::Settings(const FaceDescription& description, int ppem,
                                    const DesktopTextSettings& desktop, const FaceLocation& face) {
    FcPattern* font = FontOf(face);
    // A face the configuration does not know is rendered with the default settings.
    if (font == nullptr)
        return {};
    const FcPatternPtr request = SizedRequest(description, ppem, desktop);
    // Merges the request into the face's own pattern and applies the rules for fonts, so a rule
    // about this face can still change what the request said.
    const FcPatternPtr prepared(FcFontRenderPrepare(config_.get(), request.get(), font));
    RenderSettings settings;
    if (!prepared)
        return settings;
    const FcPattern& rendered = *prepared;
    settings.Antialias = BoolOf(rendered, FC_ANTIALIAS, true);
    // Switched-off hinting wins over the style: a pattern with hinting false and a full style
    // gives None.
    settings.Hinting = BoolOf(rendered, FC_HINTING, true)
                           ? HintStyleOf(IntegerOf(rendered, FC_HINT_STYLE, FC_HINT_FULL))
                           : HintStyle::None;
    settings.Autohint = BoolOf(rendered, FC_AUTOHINT, false);
    settings.Subpixels = SubpixelOrderOf(IntegerOf(rendered, FC_RGBA, FC_RGBA_UNKNOWN));
    settings.Filter = LcdFilterOf(IntegerOf(rendered, FC_LCD_FILTER, FC_LCD_DEFAULT));
    settings.EmbeddedBitmaps = BoolOf(rendered, FC_EMBEDDED_BITMAP, false);
    return settings;
}

} // namespace gdi
