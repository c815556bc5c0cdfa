// The least an SDL program can do to show the program's first frame: start SDL through the
// program's own video start, open a 572 x 54 window, fill its surface white, present it and wait
// for the close. Its start-up time is the floor under the program's.
#include "wsi/DisplayUnavailable.h"
#include "wsi/sdl/SdlVideo.h"

#include <SDL.h>
#include <cstdio>

namespace {

int ShowWhiteWindow() {
    SDL_Window* window =
        SDL_CreateWindow("SdlFloor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 572, 54, 0);
    SDL_Surface* surface = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr)
        return 1;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 255, 255, 255));
    SDL_UpdateWindowSurface(window);
    for (SDL_Event event; SDL_WaitEvent(&event) != 0 && event.type != SDL_QUIT;) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
            SDL_UpdateWindowSurface(window);
    }
    SDL_DestroyWindow(window);
    return 0;
}

} // namespace

int main(int, char**) {
    try {
        const wsi::SdlVideo video("sdl-floor");
        return ShowWhiteWindow();
    } catch (const wsi::DisplayUnavailable& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
