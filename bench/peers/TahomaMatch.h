#pragma once

#include <string>

// What fontconfig gives for "Tahoma" (the program's face), optionally for a font that also has
// `character`: the face a peer should use to draw the same glyphs the program draws.
struct TahomaMatch {
    std::string Family;
    std::string Path;
    int Index = 0;

    static TahomaMatch Find(char32_t character = 0);
};
