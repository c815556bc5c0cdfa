#pragma once

#include "gdi/DesktopTextSettings.h"
#include "gdi/font/RenderSettings.h"

#include <cstddef>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gdi {

struct FcConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FcCharSetDeleter {
    void operator()(FcCharSet* chars) const { FcCharSetDestroy(chars); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;
using FcCharSetPtr = std::unique_ptr<FcCharSet, FcCharSetDeleter>;

// Where a face lives, as fontconfig reports it.
struct FaceLocation {
    std::string Path;
    int Index = 0;
    std::string Family;
};

// A face fontconfig knows: where it lives and its own pattern, before any request or rule.
struct KnownFace {
    FaceLocation Location;
    FcPatternPtr Font;
};

// A face in fallback order with the characters fontconfig says it covers.
struct FallbackFace {
    KnownFace Face;
    FcCharSetPtr Chars;
};

// One fontconfig configuration: the fonts it knows and its matching rules.
class FontConfig {
public:
    // The system's configuration files (or the file FONTCONFIG_FILE names) and every font they
    // name.
    static std::unique_ptr<FontConfig> FromSystem();
    // Exactly the given font files and no rules at all; throws std::runtime_error for a file
    // fontconfig cannot read.
    static std::unique_ptr<FontConfig> FromFiles(const std::vector<std::string>& paths);

    // What is asked for: family, weight (100..900, 0 for normal) and slant, before any rule. An
    // empty family asks for the default face.
    static FcPatternPtr Describe(const std::string& family, int weight, bool italic);
    // The description with the configuration's substitutions and the defaults applied, to match
    // and sort faces with.
    FcPatternPtr Request(const FcPattern& description) const;
    // The description at an em of `ppem` pixels, ready to ask each face's rendering settings:
    // after the configuration's substitutions, the desktop's settings fill in what they left
    // unsaid, as Cairo folds its surface's font options in; then the rendering defaults.
    FcPatternPtr SizedRequest(const FcPattern& description, int ppem,
                              const DesktopTextSettings& desktop) const;

    // The best face for the request; nothing when there are no fonts.
    std::optional<KnownFace> Match(FcPattern& request) const;
    // Every face that adds characters, in fallback order for the request; faces with bitmap
    // strikes only are among them.
    std::vector<FallbackFace> Sort(FcPattern& request);
    // How many times Sort asked fontconfig.
    std::size_t Sorts() const { return sorts_; }

    // How `font` is to be rendered for a sized request: the face's own properties with the
    // request's, after the configuration's rules for fonts, which may change them per face.
    RenderSettings Settings(FcPattern& sizedRequest, FcPattern& font) const;

private:
    explicit FontConfig(FcConfig* config) : config_(config) {}

    std::unique_ptr<FcConfig, FcConfigDeleter> config_;
    std::size_t sorts_ = 0;
};

} // namespace gdi
