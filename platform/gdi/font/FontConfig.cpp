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

bool IsScalable(const FcPattern& pattern) {
    FcBool outline = FcTrue;
    FcPatternGetBool(&pattern, FC_OUTLINE, 0, &outline);
    return outline != FcFalse;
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

FcPatternPtr FontConfig::Request(const std::string& family, int weight, bool italic) const {
    FcPatternPtr pattern(FcPatternCreate());
    if (!family.empty())
        FcPatternAddString(pattern.get(), FC_FAMILY, FcText(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight > 0 ? weight : 400));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(config_.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

std::optional<FaceLocation> FontConfig::Match(FcPattern& request) const {
    FcResult result = FcResultNoMatch;
    const FcPatternPtr match(FcFontMatch(config_.get(), &request, &result));
    if (!match)
        return std::nullopt;
    return FaceOf(*match);
}

std::vector<FallbackFace> FontConfig::Sort(FcPattern& request) {
    ++sorts_;
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(config_.get(), &request, FcTrue, nullptr, &result);
    std::vector<FallbackFace> faces;
    for (int i = 0; sorted != nullptr && i < sorted->nfont; ++i) {
        const FcPattern& font = *sorted->fonts[i];
        FcCharSet* chars = nullptr;
        std::optional<FaceLocation> face = FaceOf(font);
        if (face && IsScalable(font) &&
            FcPatternGetCharSet(&font, FC_CHARSET, 0, &chars) == FcResultMatch)
            faces.push_back({std::move(*face), FcCharSetPtr(FcCharSetCopy(chars))});
    }
    if (sorted != nullptr)
        FcFontSetDestroy(sorted);
    return faces;
}

} // namespace gdi
