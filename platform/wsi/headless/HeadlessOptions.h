#pragma once

namespace wsi {

// How the in-memory screen looks to the program.
struct HeadlessOptions {
    int PixelsPerInch = 96;
    int ScreenWidth = 1920;
    int ScreenHeight = 1080;
};

} // namespace wsi
