#pragma once

#include "gdi/font/FaceMatcher.h"
#include "gdi/font/FontConfigCalls.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace gdi {

struct FcConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct FcPatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using FcPatternPtr = std::unique_ptr<FcPattern, FcPatternDeleter>;

// One fontconfig configuration: the fonts it knows and its matching rules.
class FontConfig final : public FaceMatcher {
public:
    // The system's configuration files (or the file FONTCONFIG_FILE names) and every font they
    // name.
    static std::unique_ptr<FontConfig> FromSystem();
    // Exactly the given font files and no rules at all; throws std::runtime_error for a file
    // fontconfig cannot read.
    static std::unique_ptr<FontConfig> FromFiles(const std::vector<std::string>& paths);

    std::optional<FaceLocation> Match(const FaceDescription& description) override;
    RenderSettings Settings(const FaceDescription& description, int ppem,
                            const DesktopTextSettings& desktop, const FaceLocation& face) override;

    // Every file and directory the answers depend on, present or not: the configuration files
    // and directories read, the files they include where those are missing, the font and cache
    // directories, those of them named relative to the working directory by their relative
    // names too, and the fontconfig library itself.
    // Caches: the cache directories among them, by either name; fontconfig writes there while
    // it loads, and with SOURCE_DATE_EPOCH set (as in package builds) on every load.
    struct Watched {
        std::vector<std::string> Paths;
        std::vector<std::string> Caches;
    };
    Watched WatchedPaths() const;

private:
    explicit FontConfig(FcConfig* config) : config_(config) {}

    std::vector<FallbackFace> SortFaces(const FaceDescription& description) override;
    // The description with the configuration's substitutions and the defaults applied, to match
    // and sort faces with.
    FcPatternPtr Request(const FaceDescription& description) const;
    // The description at an em of `ppem` pixels, ready to ask each face's rendering settings:
    // after the configuration's substitutions, the desktop's settings fill in what they left
    // unsaid, as Cairo folds its surface's font options in; then the rendering defaults.
    FcPatternPtr SizedRequest(const FaceDescription& description, int ppem,
                              const DesktopTextSettings& desktop) const;
    // The face's own pattern, before any request or rule; null for a face the configuration
    // does not know.
    FcPattern* FontOf(const FaceLocation& face);

    std::unique_ptr<FcConfig, FcConfigDeleter> config_;
    std::map<std::pair<std::string, int>, FcPatternPtr> fonts_;
};

} // namespace gdi
