#pragma once

#include "vcl/controls/TCustomPanel.h"
#include "vcl/graphics/TBitmap.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The glyph strip: a list of glyph records, drawn one by one onto an off-screen bitmap, each in
// its own size and colour, with the glyph under the mouse outlined. Painting shows the bitmap as
// the last Redraw left it.
class ODrawPanel : public vcl::TCustomPanel {
public:
    // One glyph: a UTF-16 code unit, how to draw it, and where Redraw drew it on the bitmap.
    struct Item {
        std::uint16_t Code = 0;
        vcl::TColor Color = vcl::clBlack;
        std::int32_t FontSize = 9;
        std::int32_t BoxLeft = 0;
        std::int32_t BoxTop = 0;
        std::int32_t BoxWidth = 0;
        std::int32_t BoxHeight = 0;
    };

    explicit ODrawPanel(vcl::TComponent* Owner);
    ~ODrawPanel() override;

    static const vcl::ClassInfo& StaticClass();
    const vcl::ClassInfo& ClassType() const override { return StaticClass(); }

    // The glyphs in display order, index 0 at the left. Editing them never redraws.
    std::vector<Item> Glyphs;
    // The off-screen image of the strip; never null while the panel lives.
    std::unique_ptr<vcl::TBitmap> Bitmap;

    // Appends one record per code unit (colour black, 9 points); surrogate pairs stay two units.
    void AppendText(std::u16string text);
    // Set one record's size or colour; an index outside the list is ignored.
    void SetItemFontSize(int index, int size);
    void SetItemColor(int index, vcl::TColor color);

    // Measures and draws every glyph left to right on Bitmap, records each box, outlines the
    // hovered glyph and copies Bitmap onto the panel at once.
    void Redraw();
    // Hovers the first glyph whose horizontal extent holds X; redraws only if that changed.
    void PanelMouseMove(vcl::TObject* Sender, vcl::TShiftState Shift, int X, int Y);

    // The outlined glyph's index: -1 before the first hover, and never reset afterwards.
    int HoveredIndex() const { return HoverIndex; }

    // To assistive technology the strip is read-only text: the glyphs in display order, each
    // in the box the last Redraw gave it, with the hovered glyph as the caret.
    vcl::AccessibleDescription Describe() const override;
    std::optional<vcl::AccessibleText> AccessibleContent() const override;

protected:
    void Paint() override;

private:
    int HoverIndex = -1;
};
