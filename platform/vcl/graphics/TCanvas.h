#pragma once

#include "gdi/Gdi.h"
#include "vcl/graphics/TBrush.h"
#include "vcl/graphics/TFont.h"
#include "vcl/graphics/TPen.h"

#include <memory>

namespace vcl {

class TBitmap;

// Drawing with a font, a pen and a brush on a device context. The three are selected into the
// device context lazily: asking for Handle selects whichever is not selected with its current
// settings; Refresh takes them out again (the stock objects take their place), and changing one
// also marks it as not selected.
//
// Selecting the font sets the text colour to the font's colour; selecting a solid brush sets
// the background colour to the brush colour and the background mode to opaque; selecting a
// clear brush sets the background mode to transparent.
class TCanvas : public TPersistent {
public:
    TCanvas();
    ~TCanvas() override;

    // The device context with font, pen and brush selected; made on demand.
    gdi::HDC Handle();
    bool HandleAllocated() const { return handle_ != nullptr; }
    void Refresh();

    TFont* Font() const { return font_.get(); }
    TPen* Pen() const { return pen_.get(); }
    TBrush* Brush() const { return brush_.get(); }

    // Copies the bitmap 1:1 with its top-left corner at (x, y).
    void Draw(int x, int y, TBitmap* bitmap);
    // Outline with the pen, filled with the brush; right and bottom edges left out.
    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(const gdi::RECT& rect);

protected:
    // Supplies the device context through SetHandle when Handle is first asked for.
    virtual void CreateHandle() = 0;
    // Called at every request for Handle, before the objects are selected.
    virtual void HandleRequested() {}
    // Attaches a device context (or detaches with null); a new one has nothing selected.
    void SetHandle(gdi::HDC dc);

private:
    void RequireSelected();
    void DeselectHandles();

    std::unique_ptr<TFont> font_;
    std::unique_ptr<TPen> pen_;
    std::unique_ptr<TBrush> brush_;
    gdi::HDC handle_ = nullptr;
    bool fontSelected_ = false;
    bool penSelected_ = false;
    bool brushSelected_ = false;
};

} // namespace vcl
