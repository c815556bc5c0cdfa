// Prints, from a fresh process, the first numbers of the C library's generator, the colours the
// real program gives its glyphs in its first runs of the refresh command, or the glyph boxes of
// the first run (left, width, height a line), laid out with this machine's fonts.
//   colour_probe rand COUNT
//   colour_probe colours RUNS
//   colour_probe boxes 1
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
#include <string>

namespace {

// Runs the program on the headless screen up to its first click and hands over the panel.
template <class Use>
void AfterFirstClick(Use use) {
    wsi::HeadlessWindowSystem screen;
    vcl::PlatformScope platform(screen, vcl::EmbeddedResources(), {"glyphstrip", "", ""});
    vcl::Application->CreateForm(Form1);
    Form1->Show();
    ClickButton1(screen);
    vcl::Application->ProcessMessages();
    use(screen, StripPanelOf(*Form1));
}

void PrintColours(int runs) {
    AfterFirstClick([runs](wsi::HeadlessWindowSystem& screen, const ODrawPanel& panel) {
        for (int run = 0; run < runs; ++run) {
            for (const ODrawPanel::Item& item : panel.Glyphs)
                std::printf("%d\n", int(item.Color));
            screen.Advance(200);
            vcl::Application->ProcessMessages();
        }
    });
}

void PrintBoxes() {
    AfterFirstClick([](wsi::HeadlessWindowSystem&, const ODrawPanel& panel) {
        for (const ODrawPanel::Item& item : panel.Glyphs)
            std::printf("%d %d %d\n", item.BoxLeft, item.BoxWidth, item.BoxHeight);
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    const std::string mode = argv[1];
    const int count = std::atoi(argv[2]);
    if (mode == "rand") {
        for (int i = 0; i < count; ++i)
            std::printf("%d\n", std::rand());
    } else if (mode == "colours") {
        PrintColours(count);
    } else if (mode == "boxes") {
        PrintBoxes();
    } else {
        return 2;
    }
    return 0;
}
