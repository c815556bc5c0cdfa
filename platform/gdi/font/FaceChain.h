#pragma once

#include "gdi/DesktopTextSettings.h"
#include "gdi/font/FaceSource.h"
#include "gdi/font/FaceStore.h"
#include "gdi/font/FontConfig.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gdi {

// The faces one request draws with: the matched face first, then fontconfig's fallback order for
// the characters it lacks. The fallback order is sorted once, on the first character the matched
// face lacks, and every such character's face is remembered, including "no face at all". Each
// face's rendering settings are asked of fontconfig once per em size.
class FaceChain {
public:
    // What the chain was made for: the description before any rule, the request made from it,
    // and the desktop's text settings.
    struct Origin {
        FcPatternPtr Description;
        FcPatternPtr Request;
        DesktopTextSettings Desktop;
    };

    // `primary` is the face fontconfig matched for the request; nothing when there are no fonts.
    FaceChain(Origin origin, std::optional<KnownFace> primary, FontConfig& config,
              FaceStore& faces);

    const FaceSource* Primary() const { return primary_; }
    // The glyph that draws `unit`; the primary face's missing glyph (index 0) when no face has it.
    GlyphRef Resolve(char16_t unit);
    // How `face`, one of this chain's, renders at an em of `ppem` pixels.
    RenderSettings Settings(const FaceSource* face, int ppem);

private:
    struct Fallback {
        const FaceSource* Face;
        FcCharSetPtr Chars;
    };
    // Past this many remembered settings (faces times sizes) they are asked afresh.
    static constexpr std::size_t MaxSettings = 256;

    const FaceSource* FindFallback(char16_t unit);
    std::vector<Fallback> SortFallbacks();
    FcPattern& SizedRequest(int ppem);

    Origin origin_;
    const FaceSource* primary_ = nullptr;
    FontConfig* config_;
    FaceStore* faces_;
    std::optional<std::vector<Fallback>> fallbacks_;
    // At most one entry per code unit; null: no face has it.
    std::unordered_map<char16_t, const FaceSource*> lacking_;
    // Each face's own pattern, which its settings are prepared from.
    std::unordered_map<const FaceSource*, FcPatternPtr> fonts_;
    std::map<int, FcPatternPtr> sizedRequests_;
    std::map<std::pair<const FaceSource*, int>, RenderSettings> settings_;
};

} // namespace gdi
