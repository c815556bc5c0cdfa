// first_frame NAME X Y PROGRAM [ARGS...]: starts PROGRAM on $DISPLAY and reports, in
// microseconds from exec, when a top-level window titled NAME is viewable and when its client
// pixel (X, Y) first reads white: the first presented frame, seen from outside as a screenshot
// would see it. Prints "mapped_us painted_us pid" and then stays until PROGRAM ends, so that the
// caller can measure and end it.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Depth first: a reparenting window manager puts the program's window inside its frame.
std::optional<Window> FindNamed(Display* display, Window parent, const std::string& name) {
    Window root = 0;
    Window up = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display, parent, &root, &up, &children, &count) == 0)
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) != 0 && title != nullptr) {
            if (name == title)
                found = children[i];
            XFree(title);
        }
        if (!found)
            found = FindNamed(display, children[i], name);
    }
    if (children != nullptr)
        XFree(children);
    return found;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

bool White(Display* display, Window window, int x, int y) {
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return false;
    const bool white = (XGetPixel(image, 0, 0) & 0xFFFFFF) == 0xFFFFFF;
    XDestroyImage(image);
    return white;
}

long Micros(Clock::time_point since) {
    return long(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - since).count());
}

int IgnoreErrors(Display*, XErrorEvent*) {
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: first_frame NAME X Y PROGRAM [ARGS...]\n");
        return 2;
    }
    const std::string name = argv[1];
    const int x = std::atoi(argv[2]);
    const int y = std::atoi(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_frame: no display\n");
        return 2;
    }
    // The window may go away between finding and reading it.
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[4], nullptr, nullptr, argv + 4, environ) != 0) {
        std::perror("first_frame");
        return 2;
    }
    long mapped = -1;
    long painted = -1;
    const Clock::time_point deadline = start + std::chrono::seconds(30);
    while (painted < 0 && Clock::now() < deadline) {
        if (const std::optional<Window> window = FindNamed(display, root, name);
            window && Viewable(display, *window)) {
            if (mapped < 0)
                mapped = Micros(start);
            if (White(display, *window, x, y))
                painted = Micros(start);
        }
        if (painted < 0)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    std::printf("%ld %ld %d\n", mapped, painted, int(pid));
    std::fflush(stdout);
    XCloseDisplay(display);
    int status = 0;
    waitpid(pid, &status, 0);
    return painted < 0 ? 1 : 0;
}
