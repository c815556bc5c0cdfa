#pragma once

#include "gdi/DesktopTextSettings.h"
#include "gdi/font/FaceMatcher.h"
#include "gdi/font/FaceSource.h"
#include "gdi/font/FaceStore.h"

#include <map>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gdi {

// The faces one request draws with: the matched face first, then the configuration's fallback
// order for the characters it lacks. The fallback order is sorted once, on the first character
// the matched face lacks, and every such character's face is remembered, including "no face at
// all". Each face's rendering settings are asked once per em size.
class FaceChain {
public:
    // The face the matcher finds for the description first; no face at all when there are no
    // fonts.
    FaceChain(FaceDescription description, DesktopTextSettings desktop, FaceMatcher& matcher,
              FaceStore& faces);

    const FaceSource* Primary() const { return primary_; }
    // The glyph that draws `unit`; the primary face's missing glyph (index 0) when no face has it.
    GlyphRef Resolve(char16_t unit);
    // How `face`, one of this chain's, renders at an em of `ppem` pixels.
    RenderSettings Settings(const FaceSource* face, int ppem);

private:
    struct Fallback {
        const FaceSource* Face;
        CodeRanges Chars;
    };
    // Past this many remembered settings (faces times sizes) they are asked afresh.
    static constexpr std::size_t MaxSettings = 256;

    const FaceSource* FindFallback(char16_t unit);
    std::vector<Fallback> SortFallbacks();

    FaceDescription description_;
    DesktopTextSettings desktop_;
    const FaceSource* primary_ = nullptr;
    FaceMatcher* matcher_;
    FaceStore* faces_;
    std::optional<std::vector<Fallback>> fallbacks_;
    // At most one entry per code unit; null: no face has it.
    std::unordered_map<char16_t, const FaceSource*> lacking_;
    std::map<std::pair<const FaceSource*, int>, RenderSettings> settings_;
};

} // namespace gdi
