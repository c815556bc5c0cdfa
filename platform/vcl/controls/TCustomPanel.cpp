/*
 * Paints a panel in two steps: EraseBackground fills the client area, then Paint draws the bevel
 * and the caption over it.
 */
#include "vcl/controls/TCustomPanel.h"

#include "vcl/graphics/StyleServices.h"
#include "vcl/rtti/ClassBuilder.h"

namespace vcl {

const ClassInfo& TCustomPanel::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<TCustomPanel>("TCustomPanel", &TCustomControl::StaticClass())
            .Property("Caption", &TCustomPanel::SetCaption)
            .Property("ParentBackground", &TCustomPanel::SetParentBackground)
            .Build();
    return info;
}

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetCaption(const UnicodeString& caption) {
    caption_ = caption;
    Invalidate();
}

void TCustomPanel::EraseBackground(gdi::HDC dc) {
    // The parent's background here means its plain Color, not what it has painted.
    const bool parentShows = StyleServices::Enabled() && parentBackground_ && Parent() != nullptr;
    const TColor background = parentShows ? Parent()->Color() : Color();
    dc->FillRect(ClientRect(), {gdi::BS_SOLID, ColorToRGB(background)});
}

// The canvas outlives a paint and a captioned panel leaves its brush clear, so the brush has to be
// made solid again first.
void TCustomPanel::Paint() {
    TCanvas& canvas = *Canvas();
    // The raised outer bevel: light along the top and left, shadow along the bottom and right.
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(clBtnHighlight);
    canvas.FillRect({0, 0, Width(), BevelWidth});
    canvas.FillRect({0, 0, BevelWidth, Height()});
    canvas.Brush()->SetColor(clBtnShadow);
    // Drawn after the light edges, so the shadow wins the corners they share, top right and bottom
    // left. At the default 185 by 41, this line is y 40 and the next is x 184.
    canvas.FillRect({0, Height() - BevelWidth, Width(), Height()});
    canvas.FillRect({Width() - BevelWidth, 0, Width(), Height()});
    if (caption_.empty())
        return;
    canvas.Font()->Assign(*Font());
    canvas.Brush()->SetStyle(bsClear);
    gdi::RECT text{BevelWidth, BevelWidth, Width() - BevelWidth, Height() - BevelWidth};
    gdi::DrawTextW(canvas.Handle(), caption_.data(), int(caption_.size()), &text,
                   gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
}

} // namespace vcl
