#include "gdi/font/FaceChain.h"

#include <utility>

namespace gdi {

FaceChain::FaceChain(FcPatternPtr request, const FaceSource* primary, FontConfig& config,
                     FaceStore& faces)
    : request_(std::move(request)), primary_(primary), config_(&config), faces_(&faces) {}

GlyphRef FaceChain::Resolve(char16_t unit) {
    if (primary_ == nullptr)
        return {};
    if (const unsigned index = faces_->GlyphIndex(*primary_, unit); index != 0)
        return {primary_, index};
    auto [entry, added] = lacking_.try_emplace(unit, nullptr);
    if (added)
        entry->second = FindFallback(unit);
    if (entry->second == nullptr)
        return {primary_, 0};
    return {entry->second, faces_->GlyphIndex(*entry->second, unit)};
}

const FaceSource* FaceChain::FindFallback(char16_t unit) {
    if (!fallbacks_)
        fallbacks_ = SortFallbacks();
    for (const Fallback& fallback : *fallbacks_)
        if (fallback.Face != primary_ && FcCharSetHasChar(fallback.Chars.get(), unit) &&
            faces_->GlyphIndex(*fallback.Face, unit) != 0)
            return fallback.Face;
    return nullptr;
}

std::vector<FaceChain::Fallback> FaceChain::SortFallbacks() {
    std::vector<Fallback> fallbacks;
    for (FallbackFace& found : config_->Sort(*request_)) {
        const FaceSource& face =
            faces_->Source(found.Face.Path, found.Face.Index, found.Face.Family);
        fallbacks.push_back({&face, std::move(found.Chars)});
    }
    return fallbacks;
}

} // namespace gdi
