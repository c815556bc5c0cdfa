#pragma once

#include "wsi/DisplayUnavailable.h"
#include "wsi/WindowSystem.h"
#include "wsi/sdl/SdlEventTranslator.h"
#include "wsi/sdl/SdlVideo.h"

#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace wsi {

class SdlWindow;

// Opens the window system on the user's screen (X11 or Wayland, through SDL). `appId` becomes
// the Wayland app id, which SDL fixes when it opens, and the default X11 window class; each
// window's WindowParams::AppId then sets its own X11 class. Throws DisplayUnavailable, whose
// message is meant for stderr, when there is no screen.
std::unique_ptr<WindowSystem> OpenSdlWindowSystem(const std::string& appId = {});

// The window system on SDL's video subsystem (X11 or Wayland). One may be open at a time, and
// its windows must be destroyed before it.
class SdlWindowSystem final : public WindowSystem {
public:
    // Throws DisplayUnavailable when there is no screen.
    explicit SdlWindowSystem(const std::string& appId);

    std::unique_ptr<Window> CreateWindow(const WindowParams& params) override;
    std::optional<Event> WaitEvent(std::optional<Millis> deadline) override;
    std::optional<Event> PollEvent() override;
    Millis Now() const override;
    int PixelsPerInch() const override { return pixelsPerInch_; }
    gdi::SIZE ScreenSize() const override;

    // Called by the windows as they come and go.
    void Register(SdlWindow& window);
    void Forget(SdlWindow& window);

private:
    std::optional<Event> WaitUntil(Millis deadline);
    std::optional<Event> Accept(const SDL_Event& report);
    SdlWindow* TargetOf(const SDL_Event& report) const;

    SdlVideo video_;
    int pixelsPerInch_ = 96;
    SdlEventTranslator translator_;
    std::vector<SdlWindow*> windows_; // in creation order
};

} // namespace wsi
