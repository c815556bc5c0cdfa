#pragma once

#include "base/ScreenResolution.h"

namespace wsi {

// How the in-memory screen looks to the program.
struct HeadlessOptions {
    int PixelsPerInch = base::DefaultPixelsPerInch;
    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
};

} // namespace wsi
