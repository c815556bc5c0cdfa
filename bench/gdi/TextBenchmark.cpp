/*
 * Times three text operations of the gdi library: drawing, measuring and switching fonts. Each
 * benchmark sets up its own surface and device context before its loop, so that the setup stays
 * out of the measured time.
 */
#include "gdi/Gdi.h"
#include "gdi/RealisedFont.h"
#include "support/SampleText.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

gdi::LogFont Font(int height) {
    gdi::LogFont font;
    font.FaceName = "Tahoma";
    font.Height = height;
    return font;
}

// Drawing text whose glyphs are all cached already: blending only.
void DrawCachedText(benchmark::State& state) {
    gdi::Surface surface(400, 40, gdi::RGB(255, 255, 255));
    gdi::DeviceContext dc(surface);
    dc.SelectFont(Font(-17));
    for (auto _ : state)
        gdi::TextOutW(&dc, 0, 0, SampleText.data(), int(SampleText.size()));
    // Counts code units, so the reported rate is per character, not per call.
    state.SetItemsProcessed(state.iterations() * std::int64_t(SampleText.size()));
}
BENCHMARK(DrawCachedText);

// Measuring, with fallback faces already found.
void MeasureText(benchmark::State& state) {
    gdi::Surface surface(1, 1, gdi::RGB(255, 255, 255));
    gdi::DeviceContext dc(surface);
    dc.SelectFont(Font(-17));
    for (auto _ : state) {
        // A fresh rectangle each time, so that no call starts from the previous call's result.
        gdi::RECT rect{};
        benchmark::DoNotOptimize(gdi::DrawTextW(&dc, SampleText.data(), -1, &rect, 0xC20));
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(SampleText.size()));
}
BENCHMARK(MeasureText);

// Switching between two fonts realised before: the font cache's hit path.
void SwitchRealisedFonts(benchmark::State& state) {
    gdi::Surface surface(1, 1, gdi::RGB(255, 255, 255));
    gdi::DeviceContext dc(surface);
    const gdi::LogFont fonts[] = {Font(-17), Font(-40)};
    int next = 0;
    for (auto _ : state) {
        // The XOR flips the index 1, 0, 1 and so on, so each pass selects a different font from
        // the one before, starting with -40.
        dc.SelectFont(fonts[next ^= 1]);
        benchmark::DoNotOptimize(&dc.Font());
    }
}
BENCHMARK(SwitchRealisedFonts);

} // namespace

BENCHMARK_MAIN();
