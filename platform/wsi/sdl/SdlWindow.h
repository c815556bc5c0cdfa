#pragma once

#include "gdi/Surface.h"
#include "wsi/WindowSystem.h"

#include <SDL_video.h>
#include <cstdint>
#include <memory>

namespace wsi {

class SdlWindowSystem;

// A top-level SDL window presenting through its window surface. The program draws into a
// surface of its own, so a frame is shown only when presented, and only the presented part.
class SdlWindow final : public Window {
public:
    // Registers with `system`, which must outlive the window.
    SdlWindow(SdlWindowSystem& system, const WindowParams& params);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void Show() override;
    void SetCaption(const std::string& caption) override;
    void SetIcon(const IconImage& icon) override;
    void SetClientSize(int width, int height) override;
    gdi::SIZE ClientSize() const override { return {pixels_.Width(), pixels_.Height()}; }
    gdi::Surface& Pixels() override { return pixels_; }
    void Present(const gdi::RECT& rect) override;

    std::uint32_t Id() const { return SDL_GetWindowID(window_.get()); }
    SDL_Window* Native() const { return window_.get(); }
    // Takes a client size the window system reported. New pixels are black. Returns false when
    // the window had that size already, as after the program's own SetClientSize.
    bool AdoptClientSize(int width, int height);

private:
    struct Destroyer {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };

    void CopyTo(SDL_Surface& target, const gdi::RECT& area) const;

    SdlWindowSystem& system_;
    std::unique_ptr<SDL_Window, Destroyer> window_;
    gdi::Surface pixels_;
};

} // namespace wsi
