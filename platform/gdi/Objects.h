#pragma once

#include "gdi/Types.h"

#include <cstdint>
#include <string>

// Descriptions of the drawing objects a device context can select. A device context keeps its
// own copy of each selected description, so an object can change or go away while selected.
namespace gdi {

enum : std::uint8_t { ANSI_CHARSET = 0, DEFAULT_CHARSET = 1, SYMBOL_CHARSET = 2 };
enum : int { FW_NORMAL = 400, FW_BOLD = 700 };

struct LogFont {
    // Negative: the character (em) height in pixels; positive: the cell height; 0: a default.
    int Height = 0;
    int Weight = FW_NORMAL;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;
    // Kept with the description, but no face is chosen by it: faces match by name, weight and
    // slant, and fallback finds a face for each character whatever the charset.
    std::uint8_t Charset = DEFAULT_CHARSET;
    std::string FaceName; // UTF-8
    friend bool operator==(const LogFont&, const LogFont&) = default;
};

enum PenStyle { PS_SOLID = 0, PS_NULL = 5 };

struct LogPen {
    PenStyle Style = PS_SOLID; // always one pixel wide
    COLORREF Color = 0;
    friend bool operator==(const LogPen&, const LogPen&) = default;
};

enum BrushStyle { BS_SOLID = 0, BS_NULL = 1 };

struct LogBrush {
    BrushStyle Style = BS_SOLID;
    COLORREF Color = 0;
    friend bool operator==(const LogBrush&, const LogBrush&) = default;
};

// What a new device context holds, and what deselecting puts back.
LogFont StockFont();
LogPen StockPen();     // solid black, width 1
LogBrush StockBrush(); // solid white

} // namespace gdi
