#pragma once

namespace base {

// The resolution stored layouts are made for and a screen has until it says otherwise.
constexpr int DefaultPixelsPerInch = 96;

// The screen's resolution, which new fonts are measured at and stored layouts are scaled to. The
// program sets it once it knows its window system; a value that is not positive gives the
// default.
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int ppi);

} // namespace base
