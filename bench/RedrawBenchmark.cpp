#include "app/Unit1.h"
#include "strip/ODrawPanel.h"
#include "support/StripPanel.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <benchmark/benchmark.h>

namespace {

// Redraw of the program's 17-glyph strip on the headless screen, after one click filled it, so
// fonts and glyphs are in their caches as they are while the timer ticks.
void RedrawSampleStrip(benchmark::State& state) {
    wsi::HeadlessWindowSystem screen;
    vcl::PlatformScope platform(screen, vcl::EmbeddedResources(), {"glyphstrip", "", ""});
    vcl::Application->CreateForm(Form1);
    Form1->Show();
    Form1->Button1Click(Form1->Button1);
    ODrawPanel& panel = StripPanelOf(*Form1);
    for (auto _ : state) {
        panel.Redraw();
        Form1->PresentChanges();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(panel.Glyphs.size()));
    Form1 = nullptr;
}

} // namespace

BENCHMARK(RedrawSampleStrip)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
