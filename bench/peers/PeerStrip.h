#pragma once

#include <string_view>

// What every peer draws: the program's sample text, one glyph per UTF-16 code unit, and the box
// each glyph gets on the strip.
inline constexpr std::u16string_view SampleText = u"天外有藍天，视野宽广无限。にちほん";

struct Box {
    int Left = 0;
    int Width = 0;
    int Height = 0;
};
