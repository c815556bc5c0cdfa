/*
 * Talks to Xlib directly to read the font resolution, set a window's class and handle X errors.
 * ReadXftDpi opens a connection of its own, while SetWindowClass works on the one SDL holds.
 * InstallErrorHandlers saves the handler it replaces, and OnError passes on to it whatever it does
 * not ignore itself.
 */
#include "wsi/sdl/X11Support.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <vector>

namespace wsi::x11 {

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

struct DatabaseDestroyer {
    void operator()(XrmDatabase database) const { XrmDestroyDatabase(database); }
};

// Gives 0 for text that is no number or lies outside 1 to 10000: "95.6" becomes 96, "0.5" and
// "abc" become 0.
int ParseDpi(const char* text) {
    const double dpi = std::strtod(text, nullptr);
    return dpi >= 1.0 && dpi <= 10000.0 ? int(std::lround(dpi)) : 0;
}

XErrorHandler previousErrorHandler = nullptr;

int OnError(Display* display, XErrorEvent* error) {
    // SDL wakes its own blocked wait by sending an event to one of its windows over a second
    // connection; when that window is destroyed meanwhile, nothing is lost.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) {
        return 0;
    }
    return previousErrorHandler ? previousErrorHandler(display, error) : 0;
}

int OnConnectionLost(Display*) {
    std::fprintf(stderr, "%s: lost the connection to the display; exiting\n",
                 program_invocation_short_name);
    std::fflush(stderr);
    // Xlib forbids returning; exit handlers could touch the dead connection again.
    std::_Exit(EXIT_FAILURE);
}

} // namespace

int ReadXftDpi() {
    // The resource string belongs to this display, so the connection must stay open until the
    // database has been built from it.
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    const char* resources = display ? XResourceManagerString(display.get()) : nullptr;
    if (!resources) {
        return 0;
    }
    XrmInitialize();
    const std::unique_ptr<std::remove_pointer_t<XrmDatabase>, DatabaseDestroyer> database(
        XrmGetStringDatabase(resources));
    char* type = nullptr;
    XrmValue value{};
    if (!database || !XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) ||
        !value.addr) {
        return 0;
    }
    // The value points into the database, so it is parsed before the database is destroyed on
    // return.
    return ParseDpi(value.addr);
}

void SetWindowClass(SDL_Window* window, const std::string& appId) {
    SDL_SysWMinfo info;
    // SDL checks the version the caller fills in here and refuses the query without it.
    SDL_VERSION(&info.version);
    if (appId.empty() || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return;
    }
    // XClassHint wants writable, NUL-terminated strings, hence the copy. The same text serves as
    // both instance and class name.
    std::vector<char> name(appId.begin(), appId.end());
    name.push_back('\0');
    XClassHint hint{name.data(), name.data()};
    XSetClassHint(info.info.x11.display, info.info.x11.window, &hint);
    // Sends the request now instead of leaving it in Xlib's output buffer.
    XFlush(info.info.x11.display);
}

void InstallErrorHandlers() {
    const XErrorHandler previous = XSetErrorHandler(OnError);
    // On a second call the handler found is OnError itself; saving that would make it call itself
    // without end.
    if (previous != OnError) {
        previousErrorHandler = previous;
    }
    XSetIOErrorHandler(OnConnectionLost);
}

} // namespace wsi::x11
