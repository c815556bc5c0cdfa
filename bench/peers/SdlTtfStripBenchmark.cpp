#include "PeerStrip.h"
#include "TahomaMatch.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
struct SurfaceFreer {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFreer>;

FontPtr OpenFont(const TahomaMatch& match) {
    // 13 points at 96 dots per inch, the size the program draws.
    FontPtr font(TTF_OpenFontIndexDPI(match.Path.c_str(), 13, match.Index, 96, 96));
    if (!font)
        throw std::runtime_error(std::string("SDL_ttf cannot open ") + match.Path);
    return font;
}

SurfacePtr NewSurface() {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, 450, 150, 32, SDL_PIXELFORMAT_XRGB8888));
    if (!surface)
        throw std::runtime_error("SDL cannot make a surface");
    SDL_FillRect(surface.get(), nullptr, 0xFFFFFFFF);
    return surface;
}

// The strip drawn with SDL_ttf: per code unit its size measured with TTF_SizeUNICODE and a
// shaded glyph rendered and blitted onto the strip surface, then the strip copied onto the
// panel surface. SDL_ttf does no fallback, so each unit uses the face fontconfig gives for
// "Tahoma" when it has the glyph, else the one it gives for "Tahoma" with that character: the
// faces the program draws with. Both fonts stay open, so SDL_ttf's glyph cache stays warm.
class SdlTtfStrip {
public:
    SdlTtfStrip()
        : primary_(OpenFont(TahomaMatch::Find())),
          fallback_(OpenFont(TahomaMatch::Find(SampleText[0]))), strip_(NewSurface()),
          panel_(NewSurface()), boxes_(SampleText.size()) {}

    void Redraw() {
        int x = 0;
        for (std::size_t i = 0; i < SampleText.size(); ++i) {
            const Uint16 text[] = {Uint16(SampleText[i]), 0};
            TTF_Font* font =
                TTF_GlyphIsProvided(primary_.get(), text[0]) ? primary_.get() : fallback_.get();
            int width = 0;
            int height = 0;
            TTF_SizeUNICODE(font, text, &width, &height);
            const SDL_Color ink{Uint8(125 + i * 5), 140, 140, 255};
            const SDL_Color paper{255, 255, 255, 255};
            const SurfacePtr glyph(TTF_RenderUNICODE_Shaded(font, text, ink, paper));
            SDL_Rect at{x, 0, width, height};
            if (glyph)
                SDL_BlitSurface(glyph.get(), nullptr, strip_.get(), &at);
            boxes_[i] = {x, width, height};
            x += width;
        }
        SDL_BlitSurface(strip_.get(), nullptr, panel_.get(), nullptr);
    }

private:
    FontPtr primary_;
    FontPtr fallback_;
    SurfacePtr strip_;
    SurfacePtr panel_;
    std::vector<Box> boxes_;
};

void SdlTtfSampleStrip(benchmark::State& state) {
    if (TTF_Init() != 0) {
        state.SkipWithError("SDL_ttf cannot start");
        return;
    }
    {
        SdlTtfStrip strip;
        strip.Redraw();
        for (auto _ : state)
            strip.Redraw();
    }
    TTF_Quit();
    state.SetItemsProcessed(state.iterations() * std::int64_t(SampleText.size()));
}
BENCHMARK(SdlTtfSampleStrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
