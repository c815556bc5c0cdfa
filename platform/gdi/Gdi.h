#pragma once

#include "gdi/DeviceContext.h"
#include "gdi/Types.h"

#include <string_view>
#include <vector>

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
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
    DT_HIDEPREFIX = 0x00100000,
};

// Measures (DT_CALCRECT) or draws text in `rect`, in the selected font and the text colour, the
// cells filled with the background colour in opaque mode. `count` -1 means up to a 0 code unit.
// DT_SINGLELINE keeps line breaks as ordinary characters; otherwise CR, LF and CR LF start new
// lines, and DT_WORDBREAK also breaks a line that is wider than `rect` after its last space that
// fits (between code units where one word alone is too wide), leaving out the spaces at the
// break. DT_CENTER and DT_RIGHT align each line across `rect`; DT_VCENTER and DT_BOTTOM place a
// single line. Drawing is clipped to `rect` unless DT_NOCLIP. With DT_CALCRECT nothing is drawn
// and `rect`'s right and bottom become left + widest line and top + lines x cell height. Without
// DT_NOPREFIX, "&x" draws x underlined (only x with DT_HIDEPREFIX) and "&&" draws one "&".
// Returns the height of the text, 0 on failure.
int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, UINT format);

// Where DrawTextW with the same arguments puts each code unit of `text`: its cell (advance x
// cell height) in the device context's coordinates. A unit it does not draw (a prefix mark, a
// line break, a space at a wrap) gets an empty box where the unit before it ends.
std::vector<RECT> DrawTextBoxes(HDC dc, std::u16string_view text, const RECT& rect, UINT format);

// Draws `count` code units with the cell's top-left corner at (x, y). In opaque mode the cells
// (advance x cell height) are first filled with the background colour. Returns false on failure.
bool TextOutW(HDC dc, int x, int y, const char16_t* text, int count);

} // namespace gdi
