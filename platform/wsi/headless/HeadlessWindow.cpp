/*
 * Forwards the program's window calls to a record held by reference, while showing and closing go
 * through the window system. The constructor passes this object to the record's Attach, and the
 * destructor passes null there before it reports the window closed.
 */
#include "wsi/headless/HeadlessWindow.h"

#include "wsi/headless/HeadlessWindowRecord.h"
#include "wsi/headless/HeadlessWindowSystem.h"

namespace wsi {

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem& system, HeadlessWindowRecord& record)
    : system_(system), record_(record) {
    record_.Attach(this);
}

HeadlessWindow::~HeadlessWindow() {
    record_.Attach(nullptr);
    system_.WindowClosed(record_);
}

void HeadlessWindow::Show() {
    // The record's own Show needs an order number, which this object does not have.
    system_.ShowWindow(record_);
}

void HeadlessWindow::SetCaption(const std::string& caption) {
    record_.SetCaption(caption);
}

void HeadlessWindow::SetIcon(const base::IconImage& icon) {
    record_.SetIcon(icon);
}

void HeadlessWindow::SetClientSize(int width, int height) {
    record_.SetClientSize(width, height);
}

gdi::SIZE HeadlessWindow::ClientSize() const {
    return record_.ClientSize();
}

std::optional<gdi::POINT> HeadlessWindow::ScreenOrigin() const {
    return record_.ScreenOrigin();
}

gdi::Surface& HeadlessWindow::Pixels() {
    return record_.Pixels();
}

void HeadlessWindow::Present(const gdi::RECT& rect) {
    record_.Present(rect);
}

bool HeadlessWindow::SetBackground(gdi::COLORREF colour) {
    record_.SetBackground(colour);
    // True tells the program that uncovered areas show the colour unpresented, and that
    // ClearToBackground may be used.
    return true;
}

void HeadlessWindow::ClearToBackground(const gdi::RECT& area) {
    record_.ClearToBackground(area);
}

} // namespace wsi
