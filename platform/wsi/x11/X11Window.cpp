/*
 * Pairs a native X window with a surface of its client size and passes the program's requests on
 * to the window system, which chooses the connection for drawing. The window is registered there
 * from the end of its constructor to the start of its destructor, and in between the system holds
 * a plain pointer to it. Rectangles to present or clear are first cut to the surface's bounds.
 */
#include "wsi/x11/X11Window.h"

#include "wsi/SurfaceBound.h"
#include "wsi/x11/NetWmIcon.h"
#include "wsi/x11/WindowProperties.h"
#include "wsi/x11/X11WindowSystem.h"

#include <algorithm>
#include <stdexcept>

namespace wsi {

namespace {

constexpr gdi::COLORREF NewPixels = gdi::RGB(0, 0, 0);
// The largest client extent the protocol can describe.
constexpr int LargestExtent = 32767;
constexpr std::size_t ChangePropertyHeaderBytes = 24;

// The server refuses a window with a zero extent, so the least is 1.
int Extent(int value) {
    return std::clamp(value, 1, LargestExtent);
}

} // namespace

X11Window::X11Window(X11WindowSystem& system, const WindowParams& params)
    : system_(system), id_(system.CreateNativeWindow(params, drawing_)),
      resizable_(params.Resizable), pixels_(1, 1, NewPixels) {
    // The surface starts as a 1x1 placeholder and gets its real size here, before the system can
    // see the window.
    AdoptClientSize(params.ClientWidth, params.ClientHeight);
    system_.Register(*this);
}

X11Window::~X11Window() {
    // This comes first because a flush can walk the list of registered windows when it drops the
    // present connection.
    system_.Forget(*this);
    xcb_destroy_window(system_.Connection(), id_);
    system_.Flush();
}

void X11Window::Show() {
    // Queued before Shown, which may announce the end of the launch, so the server gets the
    // mapping first.
    xcb_map_window(system_.Connection(), id_);
    system_.Shown(*this);
    system_.Flush();
}

void X11Window::SetCaption(const std::string& caption) {
    system_.PropertiesOf(id_).SetCaption(caption);
}

void X11Window::SetIcon(const base::IconImage& icon) {
    // A property change that does not fit one request would break the connection.
    const std::vector<std::uint32_t> value = x11::NetWmIcon(icon);
    // Each value takes 4 bytes, so 1000 values need 4024 with the header.
    if (value.size() * 4 + ChangePropertyHeaderBytes > system_.MaximumRequestBytes())
        throw std::invalid_argument("the icon is too large for the display");
    system_.PropertiesOf(id_).SetIcon(value);
}

void X11Window::SetClientSize(int width, int height) {
    width = Extent(width);
    height = Extent(height);
    // The hints go ahead of the resize: a fixed window's old minimum and maximum would still
    // demand the old size.
    system_.PropertiesOf(id_).SetSizeHints({width, height}, resizable_, std::nullopt);
    const std::uint32_t size[] = {std::uint32_t(width), std::uint32_t(height)};
    xcb_configure_window(system_.Connection(), id_,
                         XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    AdoptClientSize(width, height);
}

std::optional<gdi::POINT> X11Window::ScreenOrigin() const {
    const std::optional<gdi::RECT> area = system_.ClientAreaOnRoot(this);
    return area ? std::optional<gdi::POINT>({area->left, area->top}) : std::nullopt;
}

void X11Window::Present(const gdi::RECT& rect) {
    const gdi::RECT area = gdi::IntersectRect(rect, pixels_.Bounds());
    if (area.IsEmpty())
        return;
    system_.Present(*this, area);
}

bool X11Window::SetBackground(gdi::COLORREF colour) {
    system_.SetBackground(*this, system_.ServerPixel(colour));
    return true;
}

void X11Window::ClearToBackground(const gdi::RECT& rect) {
    // A zero extent would mean "to the window's edge".
    const gdi::RECT area = gdi::IntersectRect(rect, pixels_.Bounds());
    if (area.IsEmpty())
        return;
    system_.Clear(*this, area);
}

bool X11Window::AdoptClientSize(int width, int height) {
    const gdi::SIZE size = BoundedSurfaceSize({width, height}, system_.RootSize());
    if (ClientSize() == size)
        return false;
    // The old picture is not carried over, so the program has to paint the window again after a
    // true result.
    pixels_ = gdi::Surface(size.cx, size.cy, NewPixels);
    return true;
}

} // namespace wsi
