// A small program on the component library whose timer fails on its first tick: the error box
// comes up over its form while the form keeps ticking. Not part of the product.
#include "app/WinMain.h"
#include "support/TickingForm.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EmbeddedResources.h"

namespace {

TickingForm* MainForm = nullptr;

} // namespace

const vcl::ResourceTable& vcl::EmbeddedResources() {
    static const ResourceTable none;
    return none;
}

int WinMain(vcl::HINSTANCE, vcl::HINSTANCE, vcl::LPSTR, int) {
    vcl::Application->CreateForm(MainForm);
    vcl::Application->Run();
    return 0;
}
