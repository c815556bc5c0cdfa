/*
 * Keeps a font, pen and brush matched to a device context, selecting them only when needed. A
 * change to one clears its flag, and the next Handle call selects it again, so drawing must go
 * through Handle and not through a kept context.
 */
#include "vcl/graphics/TCanvas.h"

#include "vcl/graphics/TBitmap.h"

namespace vcl {

TCanvas::TCanvas()
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()),
      brush_(std::make_unique<TBrush>()) {
    font_->OnChange = [this] { fontSelected_ = false; };
    pen_->OnChange = [this] { penSelected_ = false; };
    brush_->OnChange = [this] { brushSelected_ = false; };
}

TCanvas::~TCanvas() = default;

gdi::HDC TCanvas::Handle() {
    if (handle_ == nullptr)
        CreateHandle();
    // The hook runs before selection. If it attaches another context, SetHandle clears the flags
    // and the next line selects everything into the new one.
    HandleRequested();
    RequireSelected();
    return handle_;
}

void TCanvas::SetHandle(gdi::HDC dc) {
    if (dc == handle_)
        return;
    // Must run before handle_ changes, as the stock objects belong in the old context.
    DeselectHandles();
    handle_ = dc;
}

void TCanvas::Refresh() {
    DeselectHandles();
}

void TCanvas::DeselectHandles() {
    if (handle_ != nullptr && (fontSelected_ || penSelected_ || brushSelected_)) {
        handle_->SelectFont(gdi::StockFont());
        handle_->SelectPen(gdi::StockPen());
        handle_->SelectBrush(gdi::StockBrush());
    }
    fontSelected_ = penSelected_ = brushSelected_ = false;
}

void TCanvas::RequireSelected() {
    if (!fontSelected_) {
        handle_->SelectFont(font_->LogFont());
        handle_->SetTextColor(ColorToRGB(font_->Color()));
        fontSelected_ = true;
    }
    if (!penSelected_) {
        handle_->SelectPen(pen_->LogPen());
        penSelected_ = true;
    }
    if (!brushSelected_) {
        const gdi::LogBrush brush = brush_->LogBrush();
        handle_->SelectBrush(brush);
        // The background colour is set only for a solid brush; a clear one changes just the mode
        // and leaves the previous colour.
        if (brush.Style == gdi::BS_SOLID) {
            handle_->SetBkColor(brush.Color);
            handle_->SetBkMode(gdi::OPAQUE);
        } else {
            handle_->SetBkMode(gdi::TRANSPARENT);
        }
        brushSelected_ = true;
    }
}

void TCanvas::Draw(int x, int y, TBitmap* bitmap) {
    gdi::HDC dc = Handle();
    gdi::DeviceContext source(bitmap->Surface());
    dc->BitBlt(x, y, bitmap->Width(), bitmap->Height(), source, 0, 0);
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Handle()->Rectangle(x1, y1, x2, y2);
}

void TCanvas::FillRect(const gdi::RECT& rect) {
    gdi::HDC dc = Handle();
    dc->FillRect(rect, brush_->LogBrush());
}

} // namespace vcl
