#include "app/Unit1.h"

#include "vcl/rtti/ClassBuilder.h"

using namespace vcl;

TForm1* Form1 = nullptr;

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

void TForm1::Button1Click(TObject*) {}

void TForm1::Timer1Timer(TObject*) {}
