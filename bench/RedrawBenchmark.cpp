#include "gdi/FontSystem.h"
#include "program/ProgramOnScreen.h"
#include "support/SampleText.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>

namespace {

// Redraw of the program's 17-glyph strip, and the present the loop does after it.
void RedrawSampleStrip(benchmark::State& state) {
    const ProgramOnScreen program;
    for (auto _ : state)
        program.RedrawAndPresent();
    state.SetItemsProcessed(state.iterations() * std::int64_t(program.Panel().Glyphs.size()));
}
BENCHMARK(RedrawSampleStrip)->Unit(benchmark::kMicrosecond);

void CopyRect(const gdi::Surface& from, gdi::Surface& to, const gdi::RECT& rect) {
    const std::size_t bytes = std::size_t(rect.Width()) * sizeof(gdi::Surface::Pixel);
    for (int y = rect.top; y < rect.bottom; ++y)
        std::memcpy(to.WriteArea({rect.left, y, rect.right, y + 1}), from.Row(y) + rect.left,
                    bytes);
}

// The floor for a redraw: a plain copy of the pixels the redraw writes, that is every glyph's
// cell onto the bitmap, the bitmap's visible part onto the window and the window onto the
// screen, with the boxes and sizes the program itself produced.
void PlainCopyOfRedrawnPixels(benchmark::State& state) {
    const ProgramOnScreen program;
    const ODrawPanel& panel = program.Panel();
    const gdi::Surface& picture = panel.Bitmap->Surface();
    gdi::Surface bitmap(picture.Width(), picture.Height(), gdi::RGB(255, 255, 255));
    const gdi::RECT visible =
        gdi::IntersectRect({0, 0, panel.Width(), panel.Height()},
                           {0, 0, program.Form().ClientWidth(), program.Form().ClientHeight()});
    gdi::Surface window(visible.right, visible.bottom, 0);
    gdi::Surface screen(visible.right, visible.bottom, 0);
    for (auto _ : state) {
        for (const ODrawPanel::Item& item : panel.Glyphs)
            CopyRect(picture, bitmap,
                     gdi::IntersectRect({item.BoxLeft, item.BoxTop, item.BoxLeft + item.BoxWidth,
                                         item.BoxTop + item.BoxHeight},
                                        picture.Bounds()));
        CopyRect(bitmap, window, visible);
        CopyRect(window, screen, visible);
        benchmark::DoNotOptimize(screen.Row(0));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(panel.Glyphs.size()));
}
BENCHMARK(PlainCopyOfRedrawnPixels)->Unit(benchmark::kMicrosecond);

// Fills the strip with `count` glyphs of the sample text in sizes 8 to 40 points, mixed so that
// neighbours differ, and draws it once.
void FillMixedSizes(ODrawPanel& panel, int count) {
    panel.Glyphs.clear();
    while (int(panel.Glyphs.size()) < count)
        panel.AppendText(std::u16string(SampleText));
    panel.Glyphs.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        panel.SetItemFontSize(i, 8 + (i * 13) % 33);
        panel.SetItemColor(i, vcl::TColor(0x008C8C00 + 125 + (i * 37) % 100));
    }
    panel.Redraw();
}

void ReportCaches(benchmark::State& state) {
    const gdi::FontSystem::Stats stats = gdi::FontSystem::Current().Statistics();
    state.counters["glyph_cache_bytes"] = double(stats.GlyphCacheBytes);
    state.counters["rasterisations"] = double(stats.Rasterisations);
    state.counters["realisations"] = double(stats.Realisations);
}

// Redraw of long strips in mixed sizes on the program's panel; glyphs past its right edge are
// measured and clipped, as they would be in the program.
void RedrawMixedSizes(benchmark::State& state) {
    const ProgramOnScreen program;
    FillMixedSizes(program.Panel(), int(state.range(0)));
    for (auto _ : state)
        program.RedrawAndPresent();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    ReportCaches(state);
}
BENCHMARK(RedrawMixedSizes)->Arg(17)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Moves over a 10,000-glyph strip: within the hovered glyph (no redraw), or between two
// neighbouring glyphs in the middle (a redraw each time).
void PanelMouseMove(benchmark::State& state, bool acrossGlyphs) {
    const ProgramOnScreen program;
    ODrawPanel& panel = program.Panel();
    FillMixedSizes(panel, 10000);
    const ODrawPanel::Item& hovered = panel.Glyphs[5000];
    const int inside[] = {hovered.BoxLeft + 1, hovered.BoxLeft + 2};
    const int across[] = {hovered.BoxLeft + 1, hovered.BoxLeft + hovered.BoxWidth + 1};
    const int* targets = acrossGlyphs ? across : inside;
    int next = 0;
    for (auto _ : state) {
        panel.PanelMouseMove(&panel, {}, targets[next ^= 1], 5);
        program.Form().PresentChanges();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(PanelMouseMove, WithinGlyph, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(PanelMouseMove, AcrossGlyphs, true)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
