/*
 * Brings up the form on a headless screen and clicks its button once, then redraws and presents
 * the strip on request.
 */
#include "ProgramOnScreen.h"

#include "vcl/forms/TApplication.h"

#include <stdexcept>

namespace {

ODrawPanel* StripPanel(const TForm1& form) {
    for (int i = 0; i < form.ControlCount(); ++i)
        if (auto* panel = dynamic_cast<ODrawPanel*>(form.Controls(i)))
            return panel;
    throw std::logic_error("the form has no strip panel");
}

} // namespace

ProgramOnScreen::ProgramOnScreen()
    : platform_(screen_, vcl::EmbeddedResources(), {"glyphstrip", "", ""}) {
    vcl::Application->CreateForm(Form1);
    Form1->Show();
    Form1->Button1Click(Form1->Button1);
    panel_ = StripPanel(*Form1);
}

ProgramOnScreen::~ProgramOnScreen() {
    // This body runs before the members are destroyed, so Form1 is already null while platform_
    // and screen_ go.
    Form1 = nullptr;
}

void ProgramOnScreen::RedrawAndPresent() const {
    panel_->Redraw();
    Form1->PresentChanges();
}
