/*
 * Serves realised fonts from two layers of cache: the full request finds a RealisedFont, and its
 * name, weight and slant find a FaceChain that several of them can share. A miss in Realise goes
 * through Chain and then builds the font over the shared face store and glyph cache. Realised
 * fonts point into the other caches, so whatever replaces a chain or a store drops the fonts
 * first.
 */
#include "gdi/FontSystem.h"

#include "gdi/FontSubstitute.h"
#include "gdi/RealisedFont.h"
#include "gdi/font/FaceChain.h"
#include "gdi/font/FaceStore.h"
#include "gdi/font/FontConfig.h"
#include "gdi/font/GlyphCache.h"
#include "gdi/font/RememberedFaceMatcher.h"

#include <functional>
#include <utility>

namespace gdi {

namespace {

// Shared by all systems, so a generation number does not repeat when another system is installed.
std::uint64_t lastGeneration = 0;
FontSystem* installed = nullptr;

} // namespace

std::size_t FontSystem::LogFontHash::operator()(const LogFont& font) const {
    std::size_t hash = std::hash<std::string>{}(font.FaceName);
    for (const int part : {font.Height, font.Weight, int(font.Italic), int(font.Underline),
                           int(font.StrikeOut), int(font.Charset)})
        hash = hash * 31 + std::size_t(part);
    return hash;
}

FontSystem::FontSystem(std::unique_ptr<FaceMatcher> matcher)
    : matcher_(std::move(matcher)), faces_(std::make_unique<FaceStore>()),
      glyphs_(std::make_unique<GlyphCache>(DefaultGlyphCacheLimit)), generation_(++lastGeneration) {
}

FontSystem::~FontSystem() = default;

std::unique_ptr<FontSystem> FontSystem::FromSystemConfig() {
    return std::unique_ptr<FontSystem>(new FontSystem(FontConfig::FromSystem()));
}

std::unique_ptr<FontSystem>
FontSystem::FromSystemConfigRemembered(const std::filesystem::path& choices) {
    return std::unique_ptr<FontSystem>(new FontSystem(
        std::make_unique<RememberedFaceMatcher>(choices, [] { return FontConfig::FromSystem(); })));
}

std::unique_ptr<FontSystem> FontSystem::FromFiles(const std::vector<std::string>& paths) {
    return std::unique_ptr<FontSystem>(new FontSystem(FontConfig::FromFiles(paths)));
}

FontSystem& FontSystem::Current() {
    if (installed != nullptr)
        return *installed;
    static const std::unique_ptr<FontSystem> system = FromSystemConfig();
    return *system;
}

// The pointer is not owned, and the returned one has to be installed again to undo the change.
FontSystem* FontSystem::Install(FontSystem* system) {
    return std::exchange(installed, system);
}

const RealisedFont& FontSystem::Realise(const LogFont& font) {
    if (const auto found = fonts_.find(font); found != fonts_.end())
        return *found->second;
    // The limit is checked before Chain is asked, since DropFonts also clears the chains and would
    // leave a reference to one dangling.
    if (fonts_.size() >= RealisedFontLimit)
        DropFonts();
    FaceChain& chain = Chain(font);
    ++realisations_;
    auto realised = std::make_unique<RealisedFont>(font, chain, *faces_, *glyphs_);
    return *fonts_.emplace(font, std::move(realised)).first->second;
}

FaceChain& FontSystem::Chain(const LogFont& font) {
    // Height, underline, strikeout and charset stay out of the key, so regular Tahoma at 12 and at
    // 16 pixels shares one chain, as does its alias MS Shell Dlg 2.
    FaceDescription description{FontSubstitute(font.FaceName).value_or(font.FaceName), font.Weight,
                                font.Italic};
    if (const auto found = chains_.find(description); found != chains_.end())
        return *found->second;
    if (chains_.size() >= FaceChainLimit)
        DropFonts();
    auto chain = std::make_unique<FaceChain>(description, desktop_, *matcher_, *faces_);
    return *chains_.emplace(std::move(description), std::move(chain)).first->second;
}

void FontSystem::DropFonts() {
    fonts_.clear();
    chains_.clear();
    generation_ = ++lastGeneration;
}

FontSystem::Stats FontSystem::Statistics() const {
    return {realisations_, matcher_->SortsAsked(), faces_->Rasterisations(), glyphs_->Bytes(),
            glyphs_->Limit()};
}

void FontSystem::SaveChoices() {
    matcher_->Save();
}

bool FontSystem::VerifyChoices() {
    if (matcher_->Verify())
        return true;
    DropFonts();
    faces_ = std::make_unique<FaceStore>();
    // Glyphs are keyed by face, so they go together with the old store; the limit is read from the
    // old cache before that is replaced.
    glyphs_ = std::make_unique<GlyphCache>(glyphs_->Limit());
    return false;
}

void FontSystem::SetGlyphCacheLimit(std::size_t bytes) {
    glyphs_->SetLimit(bytes);
}

void FontSystem::SetDesktopSettings(const DesktopTextSettings& settings) {
    if (settings == desktop_)
        return;
    desktop_ = settings;
    // Existing chains were built with the previous settings, so they must be made again.
    DropFonts();
}

} // namespace gdi
