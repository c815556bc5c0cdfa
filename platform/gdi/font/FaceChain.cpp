/*
 * Chooses, for one font request, the face and glyph that draw each UTF-16 code unit, and the
 * settings each face renders with. Resolve tries the matched face, then the answers kept in
 * `lacking_`, and reaches FindFallback and SortFallbacks only for a unit seen lacking for the
 * first time. The matcher and the store are held by pointer and must outlive the chain, since the
 * faces it returns belong to the store.
 */
#include "gdi/font/FaceChain.h"

#include <utility>

namespace gdi {

FaceChain::FaceChain(FaceDescription description, DesktopTextSettings desktop, FaceMatcher& matcher,
                     FaceStore& faces)
    : description_(std::move(description)), desktop_(desktop), matcher_(&matcher), faces_(&faces) {
    if (const std::optional<FaceLocation> primary = matcher.Match(description_))
        primary_ = &faces.Source(primary->Path, primary->Index, primary->Family);
}

GlyphRef FaceChain::Resolve(char16_t unit) {
    if (primary_ == nullptr)
        return {};
    if (const unsigned index = faces_->GlyphIndex(*primary_, unit); index != 0)
        return {primary_, index};
    // The null entry goes in before the search, so a unit no face has is searched for once.
    auto [entry, added] = lacking_.try_emplace(unit, nullptr);
    if (added)
        entry->second = FindFallback(unit);
    if (entry->second == nullptr)
        return {primary_, 0};
    return {entry->second, faces_->GlyphIndex(*entry->second, unit)};
}

RenderSettings FaceChain::Settings(const FaceSource* face, int ppem) {
    if (face == nullptr)
        return {};
    const std::pair key{face, ppem};
    if (const auto found = settings_.find(key); found != settings_.end())
        return found->second;
    // Settings are handed out by value, so emptying the map leaves earlier answers intact.
    if (settings_.size() >= MaxSettings)
        settings_.clear();
    const RenderSettings settings =
        matcher_->Settings(description_, ppem, desktop_, {face->Path, face->Index, face->Family});
    return settings_.emplace(key, settings).first->second;
}

const FaceSource* FaceChain::FindFallback(char16_t unit) {
    if (!fallbacks_)
        fallbacks_ = SortFallbacks();
    // The configuration's coverage is the first test, but the font's own character map decides: a
    // face that cannot be opened gives glyph 0 and is passed over.
    for (const Fallback& fallback : *fallbacks_)
        if (fallback.Face != primary_ && fallback.Chars.Has(unit) &&
            faces_->GlyphIndex(*fallback.Face, unit) != 0)
            return fallback.Face;
    return nullptr;
}

std::vector<FaceChain::Fallback> FaceChain::SortFallbacks() {
    std::vector<Fallback> fallbacks;
    for (FallbackFace& found : matcher_->Sort(description_)) {
        const FaceLocation& location = found.Face;
        const FaceSource& face = faces_->Source(location.Path, location.Index, location.Family);
        fallbacks.push_back({&face, std::move(found.Chars)});
    }
    return fallbacks;
}

} // namespace gdi
