/*
 * Forwards window calls to a HeadlessWindow held by reference, except Show, which goes through the
 * window system. The handle passes itself to the window's Attach on construction and null on
 * destruction, so the window must outlive it.
 */
#include "wsi/headless/HeadlessWindowHandle.h"

#include "wsi/headless/HeadlessWindow.h"
#include "wsi/headless/HeadlessWindowSystem.h"

namespace wsi {

HeadlessWindowHandle::HeadlessWindowHandle(HeadlessWindowSystem& system, HeadlessWindow& window)
    : system_(system), window_(window) {
    window_.Attach(this);
}

// Nothing is reported to the system from here; only the window hears that its handle is gone.
HeadlessWindowHandle::~HeadlessWindowHandle() {
    window_.Attach(nullptr);
}

void HeadlessWindowHandle::Show() {
    system_.ShowWindow(window_);
}

void HeadlessWindowHandle::SetCaption(const std::string& caption) {
    window_.SetCaption(caption);
}

void HeadlessWindowHandle::SetIcon(const IconImage& icon) {
    window_.SetIcon(icon);
}

void HeadlessWindowHandle::SetClientSize(int width, int height) {
    window_.SetClientSize(width, height);
}

gdi::SIZE HeadlessWindowHandle::ClientSize() const {
    return window_.ClientSize();
}

std::optional<gdi::POINT> HeadlessWindowHandle::ScreenOrigin() const {
    return window_.ScreenOrigin();
}

gdi::Surface& HeadlessWindowHandle::Pixels() {
    return window_.Pixels();
}

void HeadlessWindowHandle::Present(const gdi::RECT& rect) {
    window_.Present(rect);
}

} // namespace wsi
