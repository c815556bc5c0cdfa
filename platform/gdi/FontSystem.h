#pragma once

#include "gdi/DesktopTextSettings.h"
#include "gdi/Objects.h"
#include "gdi/font/FaceMatcher.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace gdi {

class FaceChain;
class FaceStore;
class GlyphCache;
class RealisedFont;

// The fonts drawing can use, and every cache built from them: realised fonts, the faces each
// request falls back to, open faces, advances and rendered glyphs. Device contexts draw with
// Current(): a process-wide system built from the system's font configuration, unless a
// ScopedFontSystem has installed another one. Single-threaded, like all drawing.
//
// Text follows the settings fontconfig gives each face at each size (antialiasing, hinting,
// subpixel order, LCD filter, embedded bitmaps), with the desktop's settings as defaults that
// the configuration's own rules still override.
//
// Memory bounds: at most RealisedFontLimit realised fonts and FaceChainLimit fallback chains
// (reaching either limit starts both afresh); rendered glyphs within the glyph-cache limit,
// DefaultGlyphCacheLimit (4 MiB) unless set, which Statistics().GlyphCacheBytes reports against;
// at most 16 faces and 64 sizes open in FreeType's cache; at most 65536 cached advances; per
// fallback chain at most one remembered face per code unit and 256 remembered rendering
// settings; and per realised font a memo of 64 resolved code units (1.5 KiB).
class FontSystem {
public:
    static constexpr std::size_t RealisedFontLimit = 256;
    static constexpr std::size_t FaceChainLimit = 32;
    static constexpr std::size_t DefaultGlyphCacheLimit = std::size_t(4) << 20;

    // How much work the caches have saved, for tests and tuning.
    struct Stats {
        std::size_t Realisations = 0;   // fonts realised, i.e. cache misses
        std::size_t FallbackSorts = 0;  // fallback orders asked of the configuration
        std::size_t Rasterisations = 0; // glyphs rendered, i.e. glyph-cache misses
        std::size_t GlyphCacheBytes = 0;
        std::size_t GlyphCacheLimit = 0;
    };

    // Every font the system's configuration knows, matched by its rules.
    static std::unique_ptr<FontSystem> FromSystemConfig();
    // The same, remembering its choices of faces and their settings in `choices` for later
    // runs: a start whose configuration is unchanged reads them instead of loading it.
    static std::unique_ptr<FontSystem>
    FromSystemConfigRemembered(const std::filesystem::path& choices);
    // Only the given font files, matched without any configured rules. An empty list makes a
    // system with no fonts at all. Throws std::runtime_error for a file that cannot be read.
    static std::unique_ptr<FontSystem> FromFiles(const std::vector<std::string>& paths);

    // The installed system, else the process-wide one from the system configuration.
    static FontSystem& Current();

    FontSystem(const FontSystem&) = delete;
    FontSystem& operator=(const FontSystem&) = delete;
    ~FontSystem();

    // The realised font for `font`, made on first request. The reference stays valid while
    // Generation() is unchanged.
    const RealisedFont& Realise(const LogFont& font);
    // Unique among all font systems of the process; changes whenever realised fonts are dropped.
    std::uint64_t Generation() const { return generation_; }

    // Keeps the choices learnt so far for later runs, where this system remembers them.
    void SaveChoices();
    // Whether everything realised so far still holds. A system that remembers its choices draws
    // with them before it has checked that the configuration they came from is unchanged; this
    // checks, and where it changed drops every realised font, open face and rendered glyph and
    // returns false: whatever was drawn must be drawn again.
    bool VerifyChoices();

    Stats Statistics() const;
    void SetGlyphCacheLimit(std::size_t bytes);

    // The desktop's text settings, which fill in what the font configuration leaves unsaid.
    // Changing them drops the realised fonts.
    void SetDesktopSettings(const DesktopTextSettings& settings);
    const DesktopTextSettings& DesktopSettings() const { return desktop_; }

private:
    friend class ScopedFontSystem;

    struct LogFontHash {
        std::size_t operator()(const LogFont& font) const;
    };

    explicit FontSystem(std::unique_ptr<FaceMatcher> matcher);
    // Makes `system` the current one and returns the one it replaces (null: the default).
    static FontSystem* Install(FontSystem* system);
    FaceChain& Chain(const LogFont& font);
    void DropFonts();

    std::unique_ptr<FaceMatcher> matcher_;
    std::unique_ptr<FaceStore> faces_;
    std::unique_ptr<GlyphCache> glyphs_;
    std::map<FaceDescription, std::unique_ptr<FaceChain>> chains_;
    std::unordered_map<LogFont, std::unique_ptr<RealisedFont>, LogFontHash> fonts_;
    std::uint64_t generation_;
    std::size_t realisations_ = 0;
    DesktopTextSettings desktop_;
};

} // namespace gdi
