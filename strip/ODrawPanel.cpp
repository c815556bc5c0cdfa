#include "strip/ODrawPanel.h"

#include "gdi/Gdi.h"
#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/graphics/TCanvas.h"
#include "vcl/rtti/ClassBuilder.h"

using namespace vcl;

const ClassInfo& ODrawPanel::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<ODrawPanel>("ODrawPanel", &TCustomPanel::StaticClass()).Build();
    return info;
}

ODrawPanel::ODrawPanel(TComponent* Owner) : TCustomPanel(Owner) {
    // The member starts at -1 already; the constructor says so too, in its own order of steps,
    // so that a subclass or a change of the member's default cannot leave a glyph outlined.
    HoverIndex = -1;
    Bitmap = std::make_unique<TBitmap>();
    Bitmap->SetPixelFormat(pf24bit);
    Bitmap->SetWidth(10);
    Bitmap->SetHeight(10);
    OnMouseMove = [this](TObject* Sender, TShiftState Shift, int X, int Y) {
        PanelMouseMove(Sender, Shift, X, Y);
    };
}

ODrawPanel::~ODrawPanel() {
    // The bitmap goes first, then the list's storage, and only then the panel it belongs to;
    // the members would go by themselves, but in the other order and after the panel.
    Bitmap.reset();
    Glyphs.clear();
    Glyphs.shrink_to_fit();
}

void ODrawPanel::Paint() {
    Canvas()->Draw(0, 0, Bitmap.get());
}

void ODrawPanel::AppendText(std::u16string text) {
    for (char16_t unit : text) {
        // Item's defaults are these values too; the record states what AppendText promises,
        // whatever Item's defaults may become.
        Item item;
        item.Code = std::uint16_t(unit);
        item.Color = TColor(0);
        item.FontSize = 9;
        Glyphs.push_back(item);
    }
}

void ODrawPanel::SetItemFontSize(int index, int size) {
    if (index >= 0 && index < int(Glyphs.size()))
        Glyphs[std::size_t(index)].FontSize = size;
}

void ODrawPanel::SetItemColor(int index, TColor color) {
    if (index >= 0 && index < int(Glyphs.size()))
        Glyphs[std::size_t(index)].Color = color;
}

void ODrawPanel::Redraw() {
    TCanvas* canvas = Bitmap->Canvas();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(clWhite);
    canvas->Pen()->SetColor(clBlack);
    canvas->Font()->SetSize(13);
    canvas->Font()->SetColor(clBlack);

    std::int32_t x = 0;
    for (Item& item : Glyphs) {
        canvas->Font()->SetSize(item.FontSize);
        canvas->Font()->SetColor(item.Color);
        canvas->Refresh();
        gdi::RECT rect{0, 0, 0, 0};
        const char16_t code = char16_t(item.Code);
        gdi::DrawTextW(canvas->Handle(), &code, 1, &rect,
                       gdi::DT_SINGLELINE | gdi::DT_CALCRECT | gdi::DT_NOPREFIX);
        gdi::TextOutW(canvas->Handle(), x, 0, &code, 1);
        item.BoxLeft = x;
        item.BoxTop = 0;
        item.BoxWidth = rect.right;
        item.BoxHeight = rect.bottom;
        x += rect.right;
    }

    for (std::size_t i = 0; i < Glyphs.size(); ++i) {
        if (int(i) != HoverIndex)
            continue;
        const Item& item = Glyphs[i];
        canvas->Brush()->SetStyle(bsClear);
        canvas->Pen()->SetColor(clBlack);
        canvas->Rectangle(item.BoxLeft, item.BoxTop, item.BoxLeft + item.BoxWidth,
                          item.BoxTop + item.BoxHeight);
    }

    Canvas()->Draw(0, 0, Bitmap.get());
    Canvas()->Refresh();
    vcl::NotifyAccessibility(*this, vcl::AccessibleChange::Content);
}

vcl::AccessibleDescription ODrawPanel::Describe() const {
    vcl::AccessibleDescription description = TCustomPanel::Describe();
    description.Role = vcl::AccessibleRole::Text;
    description.States.Add(vcl::AccessibleState::ReadOnly).Add(vcl::AccessibleState::SingleLine);
    return description;
}

std::optional<vcl::AccessibleText> ODrawPanel::AccessibleContent() const {
    vcl::AccessibleText text;
    for (const Item& item : Glyphs) {
        // Each code unit is drawn as a glyph of its own, so a surrogate is no character.
        const bool surrogate = item.Code >= 0xD800 && item.Code <= 0xDFFF;
        text.Characters.push_back(surrogate ? U'\uFFFD' : char32_t(item.Code));
        text.Boxes.push_back({item.BoxLeft, item.BoxTop, item.BoxLeft + item.BoxWidth,
                              item.BoxTop + item.BoxHeight});
    }
    text.Caret = HoverIndex < int(Glyphs.size()) ? HoverIndex : -1;
    return text;
}

void ODrawPanel::PanelMouseMove(TObject*, TShiftState, int X, int) {
    const int previous = HoverIndex;
    for (std::size_t i = 0; i < Glyphs.size(); ++i) {
        const Item& item = Glyphs[i];
        if (item.BoxLeft <= X && X <= item.BoxLeft + item.BoxWidth) {
            HoverIndex = int(i);
            break;
        }
    }
    if (HoverIndex != previous)
        Redraw();
}
