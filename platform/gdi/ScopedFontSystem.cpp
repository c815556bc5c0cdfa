/*
 * Installs a font system it owns, and reinstalls the displaced one before system_ frees its own.
 */
#include "gdi/ScopedFontSystem.h"

#include <utility>

namespace gdi {

ScopedFontSystem::ScopedFontSystem(std::unique_ptr<FontSystem> system)
    : system_(std::move(system)), previous_(FontSystem::Install(system_.get())) {}

ScopedFontSystem::~ScopedFontSystem() {
    FontSystem::Install(previous_);
}

} // namespace gdi
