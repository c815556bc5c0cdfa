// Prints, from a fresh process, either the first numbers of the C library's generator or the
// colours the real program gives its glyphs in its first runs of the refresh command.
//   colour_probe rand COUNT
//   colour_probe colours RUNS
#include "app/Unit1.h"
#include "strip/ODrawPanel.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

ODrawPanel& PanelOf(const TForm1& form) {
    for (int i = 0; i < form.ControlCount(); ++i)
        if (auto* panel = dynamic_cast<ODrawPanel*>(form.Controls(i)))
            return *panel;
    throw std::logic_error("the form has no strip panel");
}

void PrintColours(int runs) {
    wsi::HeadlessWindowSystem screen;
    vcl::PlatformScope platform(screen, vcl::EmbeddedResources(), {"glyphstrip", "", ""});
    vcl::Application->CreateForm(Form1);
    Form1->Show();
    screen.Click(492, 29);
    vcl::Application->ProcessMessages();
    for (int run = 0; run < runs; ++run) {
        for (const ODrawPanel::Item& item : PanelOf(*Form1).Glyphs)
            std::printf("%d\n", int(item.Color));
        screen.Advance(200);
        vcl::Application->ProcessMessages();
    }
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
    } else {
        return 2;
    }
    return 0;
}
