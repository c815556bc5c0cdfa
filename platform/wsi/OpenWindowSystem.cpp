/*
 * Picks Wayland or X11 from environment variables and opens it. A backend named in
 * GLYPHSTRIP_BACKEND is tried alone and its failure is final; otherwise a detected Wayland session
 * is tried first, with X11 as the fallback when DISPLAY is set. Each attempt has its own
 * StartupDeadline, so the fallback starts with the full time again. Only DisplayUnavailable leads
 * to the fallback: a display that stays silent ends the process instead.
 */
#include "wsi/OpenWindowSystem.h"

#include "wsi/DisplayUnavailable.h"
#include "wsi/StartupDeadline.h"
#include "wsi/wayland/WaylandBackend.h"
#include "wsi/x11/OpenX11WindowSystem.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace wsi {

namespace {

constexpr const char* ChoiceVariable = "GLYPHSTRIP_BACKEND";

// An unset variable and an empty one look the same to the callers.
std::string EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Whether the desktop session runs on a Wayland compositor the client library will find.
bool WaylandSession() {
    if (!EnvironmentValue("WAYLAND_DISPLAY").empty())
        return true;
    // With no name set, the client library tries the socket wayland-0 in the runtime directory, so
    // its presence is the test. The error_code overload makes a directory that cannot be examined
    // count as no compositor instead of throwing.
    const std::string runtime = EnvironmentValue("XDG_RUNTIME_DIR");
    std::error_code error;
    return EnvironmentValue("XDG_SESSION_TYPE") == "wayland" && !runtime.empty() &&
           std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", error);
}

std::string Silence(const std::string& display) {
    return "cannot open a display: " + display + " did not answer within " +
           std::to_string(StartupDeadlineSeconds) + " s";
}

std::unique_ptr<WindowSystem> OpenWayland() {
    const std::string name = EnvironmentValue("WAYLAND_DISPLAY");
    // Covers the call below and is gone once the window system is returned or an exception leaves.
    const StartupDeadline deadline(
        Silence("the Wayland compositor \"" + (name.empty() ? "wayland-0" : name) + "\""));
    return OpenWaylandWindowSystem();
}

std::unique_ptr<WindowSystem> OpenX11() {
    if (EnvironmentValue("DISPLAY").empty())
        throw DisplayUnavailable("DISPLAY is unset");
    const StartupDeadline deadline(
        Silence("the X display DISPLAY=\"" + EnvironmentValue("DISPLAY") + "\""));
    return OpenX11WindowSystem();
}

std::unique_ptr<WindowSystem> OpenChosen(const std::string& choice) {
    try {
        return choice == "wayland" ? OpenWayland() : OpenX11();
    } catch (const DisplayUnavailable& e) {
        // Gives, for example, "GLYPHSTRIP_BACKEND=x11 asks for that window system, but DISPLAY is
        // unset".
        throw DisplayUnavailable(std::string(ChoiceVariable) + "=" + choice +
                                 " asks for that window system, but " + e.what());
    }
}

} // namespace

std::unique_ptr<WindowSystem> OpenWindowSystem() {
    const std::string choice = EnvironmentValue(ChoiceVariable);
    if (choice == "wayland" || choice == "x11")
        return OpenChosen(choice);
    if (!choice.empty())
        throw DisplayUnavailable(std::string(ChoiceVariable) + " is \"" + choice +
                                 "\"; it can be wayland or x11");
    if (WaylandSession()) {
        try {
            return OpenWayland();
        } catch (const DisplayUnavailable&) {
            // A desktop session with a stale Wayland name, or without the Wayland libraries, may
            // still have a working X display.
            if (EnvironmentValue("DISPLAY").empty())
                throw;
        }
    }
    // DISPLAY can be empty here only when no Wayland session was detected, since a failed Wayland
    // attempt has rethrown by then.
    if (EnvironmentValue("DISPLAY").empty())
        throw DisplayUnavailable(std::string("cannot open a display: no X11 or Wayland display "
                                             "was found (DISPLAY and WAYLAND_DISPLAY are unset); "
                                             "to run without a screen use: xvfb-run ") +
                                 program_invocation_name);
    return OpenX11();
}

} // namespace wsi
