// A minimal GTK 3 program showing the same strip: the 17 glyphs drawn one by one through Pango
// in a 450 x 54 drawing area (the part of the program's 450 x 150 panel that its 572 x 54 window
// shows), a button where the program has Button1 that starts a 200 ms timeout which recolours
// them. Used to compare start-up, memory and idle cost.
#include "PeerStrip.h"
#include "TahomaMatch.h"

#include <cstdlib>
#include <gtk/gtk.h>
#include <string>

namespace {

constexpr int GlyphCount = int(SampleText.size());

struct Strip {
    std::string Family;
    int Reds[GlyphCount] = {};
    GtkWidget* Area = nullptr;
    guint Timeout = 0;
};

void Recolour(Strip& strip) {
    for (int& red : strip.Reds)
        red = std::rand() % 100 + 125;
}

gboolean Draw(GtkWidget*, cairo_t* cr, gpointer data) {
    const auto& strip = *static_cast<Strip*>(data);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    int x = 0;
    for (int i = 0; i < GlyphCount; ++i) {
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family_static(font, strip.Family.c_str());
        pango_font_description_set_size(font, 13 * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        const gunichar2 unit = gunichar2(SampleText[i]);
        gchar* utf8 = g_utf16_to_utf8(&unit, 1, nullptr, nullptr, nullptr);
        pango_layout_set_text(layout, utf8 != nullptr ? utf8 : "", -1);
        g_free(utf8);
        int width = 0;
        pango_layout_get_pixel_size(layout, &width, nullptr);
        cairo_set_source_rgb(cr, strip.Reds[i] / 255.0, 140 / 255.0, 140 / 255.0);
        cairo_move_to(cr, x, 0);
        pango_cairo_show_layout(cr, layout);
        x += width;
    }
    g_object_unref(layout);
    return FALSE;
}

gboolean Tick(gpointer data) {
    auto& strip = *static_cast<Strip*>(data);
    Recolour(strip);
    gtk_widget_queue_draw(strip.Area);
    return G_SOURCE_CONTINUE;
}

void Clicked(GtkButton*, gpointer data) {
    auto& strip = *static_cast<Strip*>(data);
    Tick(data);
    if (strip.Timeout == 0)
        strip.Timeout = g_timeout_add(200, Tick, data);
}

} // namespace

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    Strip strip;
    strip.Family = TahomaMatch::Find().Family;
    Recolour(strip);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "GtkStrip");
    gtk_window_set_default_size(GTK_WINDOW(window), 572, 54);
    GtkWidget* fixed = gtk_fixed_new();
    strip.Area = gtk_drawing_area_new();
    // A request of the panel's full height would make the window 150 pixels high, so that GTK
    // would draw and present almost three times the program's visible area.
    gtk_widget_set_size_request(strip.Area, 450, 54);
    GtkWidget* button = gtk_button_new_with_label("Button1");
    gtk_widget_set_size_request(button, 89, 33);
    gtk_fixed_put(GTK_FIXED(fixed), strip.Area, 0, 0);
    gtk_fixed_put(GTK_FIXED(fixed), button, 448, 13);
    gtk_container_add(GTK_CONTAINER(window), fixed);
    g_signal_connect(strip.Area, "draw", G_CALLBACK(Draw), &strip);
    g_signal_connect(button, "clicked", G_CALLBACK(Clicked), &strip);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
