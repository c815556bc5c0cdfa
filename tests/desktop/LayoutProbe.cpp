// Prints, from the real program on the headless screen at the given resolution, what its window
// should show: the client size, Button1's bounds, and after a click on Button1 the glyph boxes
// (left, width, height a line), laid out with this machine's fonts.
//   layout_probe PPI
#include "app/Unit1.h"
#include "strip/ODrawPanel.h"
#include "support/Button1.h"
#include "support/StripPanel.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const int ppi = argc == 2 ? std::atoi(argv[1]) : 0;
    if (ppi <= 0)
        return 2;
    wsi::HeadlessWindowSystem screen(wsi::HeadlessOptions{ppi});
    vcl::PlatformScope platform(screen, vcl::EmbeddedResources(), {"glyphstrip", "", ""});
    vcl::Application->CreateForm(Form1);
    Form1->Show();
    const gdi::RECT button = Form1->Button1->BoundsRect();
    std::printf("%d %d\n", Form1->ClientWidth(), Form1->ClientHeight());
    std::printf("%d %d %d %d\n", button.left, button.top, button.right, button.bottom);
    ClickButton1(screen);
    vcl::Application->ProcessMessages();
    for (const ODrawPanel::Item& item : StripPanelOf(*Form1).Glyphs)
        std::printf("%d %d %d\n", item.BoxLeft, item.BoxWidth, item.BoxHeight);
    return 0;
}
