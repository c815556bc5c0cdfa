#pragma once

#include "gdi/Surface.h"
#include "vcl/TPersistent.h"

#include <memory>

namespace vcl {

class TCanvas;

enum TPixelFormat { pf24bit };

// An off-screen picture with a canvas to draw on it. A new bitmap is empty. A size change
// rebuilds the picture at the new size: it is filled with the canvas brush where a canvas
// exists (white otherwise), then the old picture is copied into its top-left corner. Setting the
// size it already has does nothing.
class TBitmap : public TPersistent {
public:
    TBitmap();
    ~TBitmap() override;

    int Width() const { return surface_.Width(); }
    int Height() const { return surface_.Height(); }
    void SetWidth(int width) { SetSize(width, Height()); }
    void SetHeight(int height) { SetSize(Width(), height); }
    void SetSize(int width, int height);

    TPixelFormat PixelFormat() const { return pf24bit; }
    void SetPixelFormat(TPixelFormat format) { (void)format; }

    // Made on first use; lives as long as the bitmap.
    TCanvas* Canvas();

    gdi::Surface& Surface() { return surface_; }
    const gdi::Surface& Surface() const { return surface_; }

private:
    class BitmapCanvas;

    gdi::Surface surface_;
    std::unique_ptr<BitmapCanvas> canvas_;
};

} // namespace vcl
