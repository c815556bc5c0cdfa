// The least an X program can do for the program's tick, as a floor under its CPU and memory:
//   tick_floor [--glyphs]
// opens a 572 x 54 window titled TickFloor and wakes every 200 ms on the same grid as Timer1.
// Bare, a wake-up is all it does. With --glyphs it draws the program's 17 glyphs at 17 pixels in
// reddish colours on a white strip at each tick, from bitmaps FreeType rendered once (the faces
// fontconfig gives for "Tahoma", as the program's kept glyph cache would hold them; the faces
// stay open, as a program that may draw other glyphs keeps them), and puts the strip's rows on
// the window from one shared-memory segment, written again without waiting for the server: the
// cheapest present there is, though not a sound one.
#include "TahomaMatch.h"
#include "support/SampleText.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <poll.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>
#include <vector>
#include <xcb/shm.h>
#include <xcb/xcb.h>

namespace {

constexpr std::uint16_t Width = 572;
constexpr std::uint16_t Height = 54;
constexpr int StripWidth = 450;
constexpr int StripRows = 20;
constexpr int Baseline = 15;
constexpr int PixelSize = 17;
constexpr std::int64_t TickNanoseconds = 200'000'000;

struct Glyph {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Rows = 0;
    int Advance = 0;
    std::vector<std::uint8_t> Coverage;
};

std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::vector<Glyph> RenderSampleText(FT_Library library) {
    const TahomaMatch latin = TahomaMatch::Find();
    const TahomaMatch cjk = TahomaMatch::Find(U'天');
    FT_Face faces[2] = {};
    FT_New_Face(library, latin.Path.c_str(), latin.Index, &faces[0]);
    FT_New_Face(library, cjk.Path.c_str(), cjk.Index, &faces[1]);
    std::vector<Glyph> glyphs;
    for (const char16_t unit : SampleText) {
        FT_Face face = FT_Get_Char_Index(faces[0], unit) != 0 ? faces[0] : faces[1];
        FT_Set_Pixel_Sizes(face, 0, PixelSize);
        FT_Load_Char(face, unit, FT_LOAD_RENDER);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        Glyph glyph{face->glyph->bitmap_left, face->glyph->bitmap_top,          int(bitmap.width),
                    int(bitmap.rows),         int(face->glyph->advance.x >> 6), {}};
        for (unsigned row = 0; row < bitmap.rows; ++row)
            glyph.Coverage.insert(glyph.Coverage.end(), bitmap.buffer + row * bitmap.pitch,
                                  bitmap.buffer + row * bitmap.pitch + bitmap.width);
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

std::uint32_t Blend(std::uint32_t under, std::uint32_t over, unsigned coverage) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const unsigned a = (under >> shift) & 0xFF;
        const unsigned b = (over >> shift) & 0xFF;
        out |= std::uint32_t((a * (255 - coverage) + b * coverage) / 255) << shift;
    }
    return out;
}

// The white strip with every glyph in a new reddish colour, in the server's 0x00RRGGBB rows.
void DrawStrip(const std::vector<Glyph>& glyphs, std::uint32_t* pixels) {
    std::fill_n(pixels, StripWidth * StripRows, 0xFFFFFFu);
    int pen = 0;
    for (const Glyph& glyph : glyphs) {
        const std::uint32_t colour = std::uint32_t(std::rand() % 100 + 125) << 16 | 0x8C8C;
        for (int row = 0; row < glyph.Rows; ++row) {
            const int y = Baseline - glyph.Top + row;
            for (int column = 0; column < glyph.Width; ++column) {
                const int x = pen + glyph.Left + column;
                if (y < 0 || y >= StripRows || x < 0 || x >= StripWidth)
                    continue;
                std::uint32_t& pixel = pixels[y * StripWidth + x];
                pixel = Blend(pixel, colour, glyph.Coverage[row * glyph.Width + column]);
            }
        }
        pen += glyph.Advance;
    }
}

} // namespace

int main(int argc, char** argv) {
    const bool glyphs = argc > 1 && std::strcmp(argv[1], "--glyphs") == 0;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        std::fprintf(stderr, "tick_floor: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {0xF0F0F0, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, Width, Height,
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const char title[] = "TickFloor";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, sizeof title - 1, title);
    const xcb_gcontext_t gc = xcb_generate_id(connection);
    xcb_create_gc(connection, gc, window, 0, nullptr);
    // The faces live as long as the library, which ends with the process.
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    const std::vector<Glyph> strip = glyphs ? RenderSampleText(library) : std::vector<Glyph>{};
    const std::size_t size = std::size_t(StripWidth) * StripRows * 4;
    const int descriptor = memfd_create("tick-floor", MFD_CLOEXEC);
    if (descriptor < 0 || ftruncate(descriptor, off_t(size)) != 0)
        return 1;
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    if (memory == MAP_FAILED)
        return 1;
    auto* pixels = static_cast<std::uint32_t*>(memory);
    const xcb_shm_seg_t segment = xcb_generate_id(connection);
    xcb_shm_attach_fd(connection, segment, descriptor, 1);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    std::int64_t next = Now() / TickNanoseconds * TickNanoseconds + TickNanoseconds;
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            std::free(event);
        if (xcb_connection_has_error(connection) != 0)
            return 0;
        const std::int64_t remaining = std::max<std::int64_t>(0, next - Now());
        const timespec timeout{time_t(remaining / 1'000'000'000), long(remaining % 1'000'000'000)};
        pollfd descriptors{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (ppoll(&descriptors, 1, &timeout, nullptr) != 0 || Now() < next)
            continue;
        next += TickNanoseconds;
        if (!glyphs)
            continue;
        DrawStrip(strip, pixels);
        xcb_shm_put_image(connection, window, gc, StripWidth, StripRows, 0, 0, StripWidth,
                          StripRows, 0, 0, screen->root_depth, XCB_IMAGE_FORMAT_Z_PIXMAP, 0,
                          segment, 0);
        xcb_flush(connection);
    }
}
