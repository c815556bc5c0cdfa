#include "app/Unit1.h"

#include "vcl/rtti/ClassBuilder.h"

#include <cstdlib>
#include <string>

using namespace vcl;

TForm1* Form1 = nullptr;

namespace {

const std::u16string SampleText = u"天外有藍天，视野宽广无限。にちほん";

} // namespace

const ClassInfo& TForm1::StaticClass() {
    static const ClassInfo info = ClassBuilder<TForm1>("TForm1", &TForm::StaticClass())
                                      .Field("Button1", &TForm1::Button1)
                                      .Field("Timer1", &TForm1::Timer1)
                                      .Method("Button1Click", &TForm1::Button1Click)
                                      .Method("Timer1Timer", &TForm1::Timer1Timer)
                                      .Build();
    return info;
}

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    ReadStoredLayout();
    DrawPanel = new ODrawPanel(this);
    DrawPanel->SetParent(this);
    DrawPanel->SetLeft(0);
    DrawPanel->SetTop(0);
    DrawPanel->SetWidth(450);
    DrawPanel->SetHeight(150);
    DrawPanel->Invalidate();
    DrawPanel->SetVisible(true);
}

TForm1::~TForm1() {
    delete DrawPanel;
}

// Rebuilds the strip from SampleText at 13 points, one random reddish colour per glyph, and
// keeps the timer running. The generator is never seeded, so every run shows the same colours.
void TForm1::Button1Click(TObject*) {
    DrawPanel->Glyphs.clear();
    // Drawing the empty list leaves the picture as it is and the bitmap canvas with a solid white
    // brush, which fills whatever the resize below adds.
    DrawPanel->Redraw();
    DrawPanel->Bitmap->SetWidth(DrawPanel->Width());
    DrawPanel->Bitmap->SetHeight(DrawPanel->Height());
    DrawPanel->AppendText(SampleText);
    for (int i = 0; i < int(DrawPanel->Glyphs.size()); ++i) {
        DrawPanel->SetItemFontSize(i, 13);
        const int red = std::rand() % 100 + 125;
        DrawPanel->SetItemColor(i, TColor(0x008C8C00 + red));
    }
    DrawPanel->Redraw();
    if (!Timer1->Enabled())
        Timer1->SetEnabled(true);
}

void TForm1::Timer1Timer(TObject*) {
    Button1Click(Button1);
}
