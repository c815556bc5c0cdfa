#pragma once

#include "gdi/Types.h"

namespace vcl {

// The active look: themed controls when the executable's manifest asks for them, the classic
// flat-bevel look otherwise. It also gives the system colours, which differ between the two.
class StyleServices {
public:
    static bool Enabled() { return enabled_; }
    static void SetEnabled(bool enabled) { enabled_ = enabled; }

    // A system colour by index (the low byte of a system TColor).
    static gdi::COLORREF SystemColor(int index);

private:
    static inline bool enabled_ = false;
};

} // namespace vcl
