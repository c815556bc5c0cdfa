#pragma once

#include "support/SampleText.h"

// What every peer draws: the program's sample text (SampleText), one glyph per UTF-16 code
// unit, and the box each glyph gets on the strip.

struct Box {
    int Left = 0;
    int Width = 0;
    int Height = 0;
};
