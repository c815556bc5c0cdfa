/*
 * Gives each set of pixels a process-wide name and a write count, so a version shows whether a
 * remembered copy or change area still applies. Copies take a new name because the two pictures
 * may diverge; moves carry the name along with the pixels and rename the emptied source. The
 * change area only grows until it is forgotten, so it may report more than was written.
 */
#include "gdi/Surface.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <utility>

namespace gdi {

namespace {

std::uint64_t NewPixelsName() {
    static std::atomic<std::uint64_t> last{0};
    // Relaxed order is enough, as only uniqueness matters; names start at 1, which leaves 0 to
    // default-made versions.
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

} // namespace

Surface::Surface() : name_(NewPixelsName()) {}

Surface::Surface(int width, int height, COLORREF fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(std::size_t(width_) * std::size_t(height_)), name_(NewPixelsName()) {
    // New memory is zero, which is black.
    if (const Pixel pixel = ToPixel(fill); pixel != 0)
        std::fill_n(pixels_.Data(), pixels_.Count(), pixel);
}

Surface::Surface(const Surface& other)
    : width_(other.width_), height_(other.height_), name_(NewPixelsName()) {
    CopyPixelsOf(other);
}

Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0)), height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)), name_(other.name_), writes_(other.writes_),
      changesFrom_(other.changesFrom_), changed_(other.changed_),
      lastCopy_(std::exchange(other.lastCopy_, std::nullopt)) {
    other.Rename();
}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) {
        width_ = other.width_;
        height_ = other.height_;
        CopyPixelsOf(other);
        Rename();
    }
    return *this;
}

Surface& Surface::operator=(Surface&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        name_ = other.name_;
        writes_ = other.writes_;
        changesFrom_ = other.changesFrom_;
        changed_ = other.changed_;
        lastCopy_ = std::exchange(other.lastCopy_, std::nullopt);
        other.Rename();
    }
    return *this;
}

RECT Surface::ChangedSince(Version earlier) const {
    // With changesFrom_ at 5 and writes_ at 9, version 7 gets the kept area and version 4 the
    // whole surface.
    if (earlier.Pixels != name_ || earlier.Writes < changesFrom_ || earlier.Writes > writes_)
        return Bounds();
    return IntersectRect(changed_, Bounds());
}

void Surface::ForgetChanges() {
    changesFrom_ = writes_;
    changed_ = NothingChanged();
}

RECT Surface::NothingChanged() {
    // Inverted extremes are neutral to WriteArea's min and max, so the first write yields exactly
    // its own area.
    return {INT_MAX, INT_MAX, INT_MIN, INT_MIN};
}

void Surface::CopyPixelsOf(const Surface& other) {
    if (pixels_.Count() != other.pixels_.Count())
        pixels_ = PixelMemory(other.pixels_.Count());
    std::copy_n(other.pixels_.Data(), other.pixels_.Count(), pixels_.Data());
}

void Surface::Rename() {
    name_ = NewPixelsName();
    writes_ = 0;
    changesFrom_ = 0;
    changed_ = NothingChanged();
    lastCopy_.reset();
}

} // namespace gdi
