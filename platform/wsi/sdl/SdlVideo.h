#pragma once

#include <string>

namespace wsi {

// SDL's video subsystem, open for the life of this object. Only video: the joystick, sensor
// and game-controller subsystems poll for hot-plugging and would wake an idle event loop.
class SdlVideo {
public:
    // `appId` becomes the Wayland app id and default X11 window class unless the environment
    // names one. Throws DisplayUnavailable when there is no real screen to open.
    explicit SdlVideo(const std::string& appId);
    ~SdlVideo();
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    bool IsX11() const { return x11_; }

private:
    bool x11_ = false;
};

} // namespace wsi
