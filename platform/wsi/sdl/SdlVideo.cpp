#include "wsi/sdl/SdlVideo.h"

#include "wsi/DisplayUnavailable.h"
#include "wsi/sdl/ScopedEnvironment.h"
#include "wsi/sdl/X11Support.h"

#include <SDL.h>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>

#if defined(__SANITIZE_ADDRESS__)
// SDL opens libdbus, which keeps its global data until the process ends; only SDL could free
// it, and it deliberately does not. The leak checker is told so here, where SDL is started.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
#endif

namespace wsi {

namespace {

std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string Explain(const std::string& cause) {
    return "cannot open a display: " + cause + "; to run without a screen use: xvfb-run " +
           program_invocation_name;
}

// Why the displays the environment names could not be used.
std::string DescribeDisplays(const std::string& sdlError) {
    const std::string x11 = EnvironmentValue("DISPLAY");
    const std::string wayland = EnvironmentValue("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty()) {
        return "no X11 or Wayland display was found (DISPLAY and WAYLAND_DISPLAY are unset)";
    }
    std::ostringstream text;
    text << "the display named by";
    if (!x11.empty()) {
        text << " DISPLAY=\"" << x11 << '"';
    }
    if (!wayland.empty()) {
        text << (x11.empty() ? "" : " and") << " WAYLAND_DISPLAY=\"" << wayland << '"';
    }
    text << " could not be opened";
    if (!sdlError.empty()) {
        text << " (" << sdlError << ')';
    }
    return text.str();
}

// Whether the user asked SDL for this driver by name (SDL_VIDEODRIVER, a comma-separated list).
bool Requested(const std::string& driver) {
    std::istringstream names(EnvironmentValue("SDL_VIDEODRIVER"));
    for (std::string name; std::getline(names, name, ',');) {
        if (SDL_strcasecmp(name.c_str(), driver.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

// `value` in the variable `name` while the result lives, unless the user has set it already.
std::optional<ScopedEnvironment> DefaultEnvironment(const char* name, const std::string& value) {
    if (value.empty() || std::getenv(name) != nullptr) {
        return std::nullopt;
    }
    return std::optional<ScopedEnvironment>(std::in_place, name, value.c_str());
}

// Starts SDL's video, which reads the window class while it starts. On X11 that opens an input
// method, which parses the locale's whole compose table (thousands of lines, most of the
// start-up time); windows here report key presses, never composed text, so the input method
// gets an empty table instead.
bool Start(const std::string& appId) {
    const auto waylandClass = DefaultEnvironment("SDL_VIDEO_WAYLAND_WMCLASS", appId);
    const auto x11Class = DefaultEnvironment("SDL_VIDEO_X11_WMCLASS", appId);
    const ScopedEnvironment noComposeTable("XCOMPOSEFILE", "/dev/null");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace

SdlVideo::SdlVideo(const std::string& appId) {
    const bool chosenByUser = !EnvironmentValue("SDL_VIDEODRIVER").empty();
    if (!chosenByUser && EnvironmentValue("DISPLAY").empty() &&
        EnvironmentValue("WAYLAND_DISPLAY").empty()) {
        throw DisplayUnavailable(Explain(DescribeDisplays({})));
    }
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // Each window reports its own close; a quit event then only comes from a signal.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that brings a window the focus still reaches the control under the pointer;
    // otherwise SDL drops a press that comes within 10 ms of the focus, which a busy program
    // handles in one batch.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Otherwise the first look at the queue after a wait that returned a report ends at a marker
    // SDL left there, without reading what came meanwhile: a tick or a paint would then run ahead
    // of input that is already waiting.
    SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
    x11::InstallErrorHandlers();
    if (!Start(appId)) {
        throw DisplayUnavailable(Explain(DescribeDisplays(SDL_GetError())));
    }
    const std::string driver = SDL_GetCurrentVideoDriver();
    // Without a display SDL quietly falls back to a driver that draws nowhere.
    if (driver != "x11" && driver != "wayland" && !Requested(driver)) {
        SDL_Quit();
        throw DisplayUnavailable(Explain(DescribeDisplays({})));
    }
    x11_ = driver == "x11";
    // Where a driver can take a window's pixels directly, presenting them through OpenGL would
    // load a software renderer (tens of megabytes) for a copy. Wayland windows have no other way.
    if (driver != "wayland") {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
}

SdlVideo::~SdlVideo() {
    SDL_Quit();
}

} // namespace wsi
