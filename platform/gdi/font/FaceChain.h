#pragma once

#include "gdi/font/FaceSource.h"
#include "gdi/font/FaceStore.h"
#include "gdi/font/FontConfig.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace gdi {

// The faces one request draws with: the matched face first, then fontconfig's fallback order for
// the characters it lacks. The fallback order is sorted once, on the first character the matched
// face lacks, and every such character's face is remembered, including "no face at all".
class FaceChain {
public:
    // `primary` is the face fontconfig matched for `request`; null when there are no fonts.
    FaceChain(FcPatternPtr request, const FaceSource* primary, FontConfig& config,
              FaceStore& faces);

    const FaceSource* Primary() const { return primary_; }
    // The glyph that draws `unit`; the primary face's missing glyph (index 0) when no face has it.
    GlyphRef Resolve(char16_t unit);

private:
    struct Fallback {
        const FaceSource* Face;
        FcCharSetPtr Chars;
    };

    const FaceSource* FindFallback(char16_t unit);
    std::vector<Fallback> SortFallbacks();

    FcPatternPtr request_;
    const FaceSource* primary_;
    FontConfig* config_;
    FaceStore* faces_;
    std::optional<std::vector<Fallback>> fallbacks_;
    // At most one entry per code unit; null: no face has it.
    std::unordered_map<char16_t, const FaceSource*> lacking_;
};

} // namespace gdi
