#pragma once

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

// A face in fallback order with the characters fontconfig says it covers.
struct FallbackFace {
    FaceLocation Face;
    FcCharSetPtr Chars;
};

// One fontconfig configuration: the fonts it knows and its matching rules.
class FontConfig {
public:
    // The system's configuration files and every font they name.
    static std::unique_ptr<FontConfig> FromSystem();
    // Exactly the given font files and no rules at all; throws std::runtime_error for a file
    // fontconfig cannot read.
    static std::unique_ptr<FontConfig> FromFiles(const std::vector<std::string>& paths);

    // A request for family, weight (100..900, 0 for normal) and slant, with the configuration's
    // substitutions and the defaults applied. An empty family asks for the default face.
    FcPatternPtr Request(const std::string& family, int weight, bool italic) const;
    // The best face for the request; nothing when there are no fonts.
    std::optional<FaceLocation> Match(FcPattern& request) const;
    // Every scalable face that adds characters, in fallback order for the request.
    std::vector<FallbackFace> Sort(FcPattern& request);
    // How many times Sort asked fontconfig.
    std::size_t Sorts() const { return sorts_; }

private:
    explicit FontConfig(FcConfig* config) : config_(config) {}

    std::unique_ptr<FcConfig, FcConfigDeleter> config_;
    std::size_t sorts_ = 0;
};

} // namespace gdi
