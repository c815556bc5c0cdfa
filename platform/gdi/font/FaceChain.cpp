#include "gdi/font/FaceChain.h"

#include <utility>

namespace gdi {

FaceChain::FaceChain(Origin origin, std::optional<KnownFace> primary, FontConfig& config,
                     FaceStore& faces)
    : origin_(std::move(origin)), config_(&config), faces_(&faces) {
    if (!primary)
        return;
    const FaceLocation& location = primary->Location;
    primary_ = &faces.Source(location.Path, location.Index, location.Family);
    fonts_.emplace(primary_, std::move(primary->Font));
}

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

RenderSettings FaceChain::Settings(const FaceSource* face, int ppem) {
    const auto font = fonts_.find(face);
    if (font == fonts_.end())
        return {};
    const std::pair key{face, ppem};
    if (const auto found = settings_.find(key); found != settings_.end())
        return found->second;
    if (settings_.size() >= MaxSettings) {
        settings_.clear();
        sizedRequests_.clear();
    }
    const RenderSettings settings = config_->Settings(SizedRequest(ppem), *font->second);
    return settings_.emplace(key, settings).first->second;
}

FcPattern& FaceChain::SizedRequest(int ppem) {
    FcPatternPtr& request = sizedRequests_[ppem];
    if (!request)
        request = config_->SizedRequest(*origin_.Description, ppem, origin_.Desktop);
    return *request;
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
    for (FallbackFace& found : config_->Sort(*origin_.Request)) {
        const FaceLocation& location = found.Face.Location;
        const FaceSource& face = faces_->Source(location.Path, location.Index, location.Family);
        fonts_.try_emplace(&face, std::move(found.Face.Font));
        fallbacks.push_back({&face, std::move(found.Chars)});
    }
    return fallbacks;
}

} // namespace gdi
