#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/Types.h"

// The classic device-context functions, as free functions on a device-context handle.
namespace gdi {

using HDC = DeviceContext*;
using UINT = unsigned int;

enum : UINT {
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_SINGLELINE = 0x0020,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
    DT_HIDEPREFIX = 0x00100000,
};

// Measures (DT_CALCRECT) or draws one line of text in `rect`. Returns the height of the text,
// 0 on failure. With DT_CALCRECT, `rect`'s right and bottom become left + advance width and
// top + cell height. Without DT_NOPREFIX, "&x" underlines x and "&&" is a single "&".
int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, UINT format);

// Draws `count` code units with the cell's top-left corner at (x, y). In opaque mode the cells
// (advance x cell height) are first filled with the background colour. Returns false on failure.
bool TextOutW(HDC dc, int x, int y, const char16_t* text, int count);

} // namespace gdi
