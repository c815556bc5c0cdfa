/*
 * Wraps an SDL window around a back buffer, pixels_, that the program draws into. Present clips a
 * rectangle, copies it to SDL's window surface through CopyTo and asks SDL to show it.
 * AdoptClientSize is where the buffer is replaced after construction, and SetClientSize calls it
 * right after resizing the SDL window. The object is registered with its window system from the
 * end of its constructor until its destructor.
 */
#include "wsi/sdl/SdlWindow.h"

#include "wsi/sdl/SdlWindowSystem.h"

#include <SDL.h>
#include <algorithm>
#include <stdexcept>

namespace wsi {

namespace {

constexpr gdi::COLORREF NewPixels = gdi::RGB(0, 0, 0);

// The window starts hidden, so nothing appears before Show. Sizes below 1 become 1, as they do for
// pixels_, so the window and its buffer start out equal.
SDL_Window* OpenWindow(const WindowParams& params) {
    const Uint32 flags = SDL_WINDOW_HIDDEN | (params.Resizable ? SDL_WINDOW_RESIZABLE : 0);
    SDL_Window* window =
        SDL_CreateWindow(params.Caption.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                         std::max(params.ClientWidth, 1), std::max(params.ClientHeight, 1), flags);
    if (!window) {
        throw std::runtime_error(std::string("cannot create a window: ") + SDL_GetError());
    }
    return window;
}

} // namespace

SdlWindow::SdlWindow(SdlWindowSystem& system, const WindowParams& params)
    : system_(system), window_(OpenWindow(params)),
      pixels_(std::max(params.ClientWidth, 1), std::max(params.ClientHeight, 1), NewPixels) {
    // Registered last: if opening the window throws, the system never learns of this object.
    system_.Register(*this);
}

SdlWindow::~SdlWindow() {
    // The SDL window still exists here, as members are destroyed after this body.
    system_.Forget(*this);
}

void SdlWindow::Show() {
    SDL_ShowWindow(window_.get());
}

void SdlWindow::SetCaption(const std::string& caption) {
    SDL_SetWindowTitle(window_.get(), caption.c_str());
}

void SdlWindow::SetIcon(const IconImage& icon) {
    // SDL reads Width * Height pixels without knowing the vector's length, so a 48 by 48 icon must
    // bring exactly 2304. The product is taken in size_t so that large sizes do not overflow int.
    if (icon.Width <= 0 || icon.Height <= 0 ||
        icon.Pixels.size() != std::size_t(icon.Width) * std::size_t(icon.Height)) {
        throw std::invalid_argument("the icon's pixels do not match its size");
    }
    // SDL copies the picture; it only reads these pixels.
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(icon.Pixels.data()), icon.Width, icon.Height, 32, icon.Width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!picture) {
        throw std::runtime_error(std::string("cannot make the window icon: ") + SDL_GetError());
    }
    SDL_SetWindowIcon(window_.get(), picture);
    // Frees only the surface; the pixels still belong to `icon`.
    SDL_FreeSurface(picture);
}

void SdlWindow::SetClientSize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    SDL_SetWindowSize(window_.get(), width, height);
    // The buffer changes at once, without waiting for SDL's report; adopting the same size again
    // later changes nothing.
    AdoptClientSize(width, height);
}

void SdlWindow::Present(const gdi::RECT& rect) {
    // Fetched each time: SDL replaces the window surface when the window changes size.
    SDL_Surface* target = SDL_GetWindowSurface(window_.get());
    if (!target) {
        return;
    }
    // The buffer and the surface can differ in size during a resize. With a buffer 300 wide and a
    // surface 280 wide, a full-width rectangle is cut to 280, so neither is overrun.
    const gdi::RECT area = gdi::IntersectRect(gdi::IntersectRect(rect, pixels_.Bounds()),
                                              {0, 0, target->w, target->h});
    if (area.IsEmpty()) {
        return;
    }
    CopyTo(*target, area);
    const SDL_Rect changed{area.left, area.top, area.Width(), area.Height()};
    SDL_UpdateWindowSurfaceRects(window_.get(), &changed, 1);
}

// Returns whether the buffer was replaced. The old picture is not carried over: the new buffer is
// black until it is drawn again.
bool SdlWindow::AdoptClientSize(int width, int height) {
    if (ClientSize() == gdi::SIZE{width, height}) {
        return false;
    }
    pixels_ = gdi::Surface(width, height, NewPixels);
    return true;
}

// `area` must lie within both the buffer and the target, as Present ensures; nothing is checked
// here.
void SdlWindow::CopyTo(SDL_Surface& target, const gdi::RECT& area) const {
    const bool locked = SDL_MUSTLOCK(&target);
    if (locked && SDL_LockSurface(&target) != 0) {
        return;
    }
    const int sourcePitch = pixels_.Width() * int(sizeof(gdi::Surface::Pixel));
    // The pitch is in bytes and may include padding. With a pitch of 1280 and 4 bytes per pixel,
    // left 10 and top 2 give 2 * 1280 + 10 * 4 = 2600.
    auto* destination = static_cast<Uint8*>(target.pixels) + area.top * target.pitch +
                        area.left * target.format->BytesPerPixel;
    // Same formats make this a row copy; any other window format is converted on the way.
    SDL_ConvertPixels(area.Width(), area.Height(), SDL_PIXELFORMAT_XRGB8888,
                      pixels_.Row(area.top) + area.left, sourcePitch, target.format->format,
                      destination, target.pitch);
    if (locked) {
        SDL_UnlockSurface(&target);
    }
}

} // namespace wsi
