#pragma once

#include "strip/ODrawPanel.h"
#include "vcl/controls/TButton.h"
#include "vcl/forms/TForm.h"
#include "vcl/forms/TTimer.h"

// The main window: Button1 and Timer1 from the stored layout, and the glyph strip panel in the
// top-left corner.
class TForm1 : public vcl::TForm {
public:
    // Published: the stored layout assigns these fields and binds these handlers by name.
    vcl::TButton* Button1 = nullptr;
    vcl::TTimer* Timer1 = nullptr;
    void Button1Click(vcl::TObject* Sender);
    void Timer1Timer(vcl::TObject* Sender);

    explicit TForm1(vcl::TComponent* Owner);
    ~TForm1() override;

    static const vcl::ClassInfo& StaticClass();
    const vcl::ClassInfo& ClassType() const override { return StaticClass(); }

private:
    ODrawPanel* DrawPanel = nullptr; // owned as a component, and deleted here first
};

extern TForm1* Form1;
