#pragma once

#include "gdi/FontSystem.h"
#include "gdi/ScopedFontSystem.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Font files the tests pin, from the packages the setup script installs.
namespace gdi::test {

inline const std::string DejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline const std::string NotoSansCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
// Bitmap strikes only: 12, 14, 16, 18, 20, 22, 24, 28 and 32 pixels.
inline const std::string TerminusBitmap = "/usr/share/fonts/opentype/terminus/terminus-normal.otb";

// DejaVu Sans' OS/2 usWinAscent and usWinDescent over its units per em.
constexpr int DejaVuWinAscent = 1901;
constexpr int DejaVuWinDescent = 483;
constexpr int DejaVuUnitsPerEm = 2048;

inline bool Installed(const std::string& path) {
    return std::filesystem::exists(path);
}

// Installs a font system of exactly `files` for the test's lifetime.
inline std::unique_ptr<ScopedFontSystem> PinFonts(const std::vector<std::string>& files) {
    return std::make_unique<ScopedFontSystem>(FontSystem::FromFiles(files));
}

} // namespace gdi::test
