#pragma once

#include "gdi/FontSystem.h"

#include <memory>

namespace gdi {

// Makes a font system the current one for its own lifetime, then puts the previous one back.
// Lets tests pin their fonts or take them all away. Scopes must end in reverse order.
class ScopedFontSystem {
public:
    explicit ScopedFontSystem(std::unique_ptr<FontSystem> system);
    ScopedFontSystem(const ScopedFontSystem&) = delete;
    ScopedFontSystem& operator=(const ScopedFontSystem&) = delete;
    ~ScopedFontSystem();

    FontSystem& System() const { return *system_; }

private:
    std::unique_ptr<FontSystem> system_;
    FontSystem* previous_;
};

} // namespace gdi
