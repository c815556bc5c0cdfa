#pragma once

namespace vcl {

// Facts about the screen the program shows its windows on.
class TScreen {
public:
    // The screen's resolution; stored layouts are scaled to it when they are read.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi > 0 ? ppi : 96; }

private:
    int pixelsPerInch_ = 96;
};

TScreen& Screen();

} // namespace vcl
