#include "PeerStrip.h"
#include "TahomaMatch.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

namespace {

// The strip drawn as a GTK program would: per code unit its own font description, measured and
// shown through one reused layout on a 450 x 150 image surface, then the strip copied onto a
// second surface, the panel. Pango's font map and its font and glyph caches stay warm across
// redraws, as in a long-running program.
class PangoStrip {
public:
    PangoStrip()
        : family_(TahomaMatch::Find().Family),
          strip_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 450, 150)),
          panel_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 450, 150)),
          stripCairo_(cairo_create(strip_)), panelCairo_(cairo_create(panel_)),
          layout_(pango_cairo_create_layout(stripCairo_)), boxes_(SampleText.size()) {
        cairo_set_source_rgb(stripCairo_, 1, 1, 1);
        cairo_paint(stripCairo_);
    }
    ~PangoStrip() {
        g_object_unref(layout_);
        cairo_destroy(panelCairo_);
        cairo_destroy(stripCairo_);
        cairo_surface_destroy(panel_);
        cairo_surface_destroy(strip_);
    }
    PangoStrip(const PangoStrip&) = delete;
    PangoStrip& operator=(const PangoStrip&) = delete;

    void Redraw() {
        int x = 0;
        for (std::size_t i = 0; i < SampleText.size(); ++i) {
            PangoFontDescription* font = pango_font_description_new();
            pango_font_description_set_family_static(font, family_.c_str());
            pango_font_description_set_size(font, 13 * PANGO_SCALE);
            pango_layout_set_font_description(layout_, font);
            pango_font_description_free(font);
            gunichar2 unit = gunichar2(SampleText[i]);
            gchar* utf8 = g_utf16_to_utf8(&unit, 1, nullptr, nullptr, nullptr);
            pango_layout_set_text(layout_, utf8 != nullptr ? utf8 : "", -1);
            g_free(utf8);
            int width = 0;
            int height = 0;
            pango_layout_get_pixel_size(layout_, &width, &height);
            cairo_set_source_rgb(stripCairo_, (125 + i * 5) / 255.0, 140 / 255.0, 140 / 255.0);
            cairo_move_to(stripCairo_, x, 0);
            pango_cairo_show_layout(stripCairo_, layout_);
            boxes_[i] = {x, width, height};
            x += width;
        }
        cairo_surface_flush(strip_);
        cairo_set_source_surface(panelCairo_, strip_, 0, 0);
        cairo_set_operator(panelCairo_, CAIRO_OPERATOR_SOURCE);
        cairo_paint(panelCairo_);
        cairo_surface_flush(panel_);
    }

private:
    std::string family_;
    cairo_surface_t* strip_;
    cairo_surface_t* panel_;
    cairo_t* stripCairo_;
    cairo_t* panelCairo_;
    PangoLayout* layout_;
    std::vector<Box> boxes_;
};

void PangoCairoSampleStrip(benchmark::State& state) {
    PangoStrip strip;
    strip.Redraw();
    for (auto _ : state)
        strip.Redraw();
    state.SetItemsProcessed(state.iterations() * std::int64_t(SampleText.size()));
}
BENCHMARK(PangoCairoSampleStrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
