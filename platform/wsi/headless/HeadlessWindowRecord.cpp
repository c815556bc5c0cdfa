/*
 * Keeps a window in memory as two surfaces of equal size: one the program draws into and one
 * holding what the screen shows. Present copies a rectangle from the first to the second, and
 * ClearToBackground fills part of the second; both clip to the surface first.
 */
#include "wsi/headless/HeadlessWindowRecord.h"

#include <algorithm>

namespace wsi {

namespace {

constexpr gdi::COLORREF NewPixels = gdi::RGB(0, 0, 0);

} // namespace

HeadlessWindowRecord::HeadlessWindowRecord(const WindowParams& params)
    : caption_(params.Caption), appId_(params.AppId), resizable_(params.Resizable),
      role_(params.Role), pixels_(params.ClientWidth, params.ClientHeight, NewPixels),
      screen_(params.ClientWidth, params.ClientHeight, NewPixels) {}

bool HeadlessWindowRecord::Show(int order) {
    // A second call keeps the first order and leaves the screen alone.
    if (shown_)
        return false;
    shown_ = true;
    shownOrder_ = order;
    ClearToBackground(screen_.Bounds());
    return true;
}

void HeadlessWindowRecord::SetClientSize(int width, int height) {
    // Negative sizes compare as 0. An unchanged size keeps the pixels; any other replaces both
    // surfaces and drops their contents.
    if (ClientSize() == gdi::SIZE{std::max(width, 0), std::max(height, 0)})
        return;
    pixels_ = gdi::Surface(width, height, NewPixels);
    screen_ = gdi::Surface(width, height, background_);
}

void HeadlessWindowRecord::ClearToBackground(const gdi::RECT& rect) {
    const gdi::RECT area = gdi::IntersectRect(rect, screen_.Bounds());
    if (area.IsEmpty())
        return;
    for (int y = area.top; y < area.bottom; ++y)
        std::fill_n(screen_.WriteArea({area.left, y, area.right, y + 1}), area.Width(),
                    gdi::Surface::ToPixel(background_));
}

void HeadlessWindowRecord::Present(const gdi::RECT& rect) {
    const gdi::RECT area = gdi::IntersectRect(rect, pixels_.Bounds());
    // A rectangle wholly outside the surface still counts as a present, though nothing is copied.
    ++presentCount_;
    lastPresented_ = area;
    if (area.IsEmpty())
        return;
    for (int y = area.top; y < area.bottom; ++y) {
        // The right edge is exclusive: left 2 and right 5 copy columns 2 to 4.
        std::copy(pixels_.Row(y) + area.left, pixels_.Row(y) + area.right,
                  screen_.WriteArea({area.left, y, area.right, y + 1}));
    }
}

} // namespace wsi
