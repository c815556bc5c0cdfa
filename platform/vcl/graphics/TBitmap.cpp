/*
 * Gives a bitmap its drawing canvas and rebuilds its pixels on a size change. The canvas and its
 * device context are made on demand and work on surface_, which SetSize replaces by assignment, so
 * the object they refer to stays the same one.
 */
#include "vcl/graphics/TBitmap.h"

#include "vcl/graphics/TCanvas.h"

#include <algorithm>

namespace vcl {

// The canvas of a bitmap: a device context on the bitmap's surface. Its clip is the whole
// surface at whatever size a rebuild gives it.
class TBitmap::BitmapCanvas : public TCanvas {
public:
    explicit BitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}
    // Detaching puts the stock objects back into the device context, so it has to happen here,
    // while dc_ still exists.
    ~BitmapCanvas() override { SetHandle(nullptr); }

    gdi::COLORREF FillColor() const {
        const gdi::LogBrush brush = Brush()->LogBrush();
        // A clear brush has no colour to fill with, so new area becomes white.
        return brush.Style == gdi::BS_SOLID ? brush.Color : gdi::RGB(255, 255, 255);
    }

protected:
    void CreateHandle() override {
        dc_ = std::make_unique<gdi::DeviceContext>(bitmap_.surface_);
        SetHandle(dc_.get());
    }

private:
    TBitmap& bitmap_;
    std::unique_ptr<gdi::DeviceContext> dc_;
};

TBitmap::TBitmap() = default;

TBitmap::~TBitmap() = default;

TCanvas* TBitmap::Canvas() {
    if (!canvas_)
        canvas_ = std::make_unique<BitmapCanvas>(*this);
    return canvas_.get();
}

void TBitmap::SetSize(int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height())
        return;
    const gdi::COLORREF fill = canvas_ ? canvas_->FillColor() : gdi::RGB(255, 255, 255);
    gdi::Surface resized(width, height, fill);
    // Only the overlap is copied: going from 10 x 10 to 6 x 20 keeps 6 x 10 pixels, and the other
    // rows keep the fill.
    const int keepWidth = std::min(width, Width());
    const int keepHeight = std::min(height, Height());
    for (int y = 0; y < keepHeight; ++y)
        std::copy_n(surface_.Row(y), keepWidth, resized.WriteArea({0, y, keepWidth, y + 1}));
    surface_ = std::move(resized);
}

} // namespace vcl
