#pragma once

#include "gdi/PixelMemory.h"
#include "gdi/Types.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace gdi {

// A 24-bit colour picture in memory. Each pixel is kept in 32 bits as 0x00RRGGBB, the layout of
// the usual window framebuffers, so presenting a surface is a row copy. A large surface made
// black costs memory only where it is written (gdi/PixelMemory.h).
//
// Every write goes through WriteArea, so a surface knows where it changed since any of its
// earlier versions, and remembers of which version of another surface it last took a copy: a
// copy over an earlier copy of the same picture then needs to look only at what changed since,
// instead of comparing both pictures whole.
class Surface {
public:
    using Pixel = PixelMemory::Pixel;

    // Names the pixels of one surface as they were between two writes. A surface made, copied
    // or assigned gets pixels of a new name, so equal versions mean equal pixels.
    struct Version {
        std::uint64_t Pixels = 0;
        std::uint64_t Writes = 0;
        friend bool operator==(const Version&, const Version&) = default;
    };

    // `Area` of this surface holds `Source`'s pixels moved by `Shift`, while this surface is
    // still at version `Own`.
    struct CopyRecord {
        Version Source;
        POINT Shift;
        RECT Area;
        Version Own;
    };

    Surface();
    // A new surface of the given size, every pixel set to `fill`. Negative sizes count as 0.
    Surface(int width, int height, COLORREF fill);
    Surface(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(const Surface& other);
    Surface& operator=(Surface&& other) noexcept;
    ~Surface() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    RECT Bounds() const { return {0, 0, width_, height_}; }

    const Pixel* Row(int y) const { return pixels_.Data() + std::size_t(y) * std::size_t(width_); }
    // The pixels of `area` (within the surface) to write to: the pointer is at its top-left
    // corner and rows follow each other every Width() pixels. The surface notes the area as
    // changed.
    Pixel* WriteArea(const RECT& area) {
        ++writes_;
        changed_ = {std::min(changed_.left, area.left), std::min(changed_.top, area.top),
                    std::max(changed_.right, area.right), std::max(changed_.bottom, area.bottom)};
        return pixels_.Data() + std::size_t(area.top) * std::size_t(width_) +
               std::size_t(area.left);
    }

    // Unchecked single-pixel access for tests and small tools; drawing code works on rows.
    COLORREF GetPixel(int x, int y) const { return FromPixel(Row(y)[x]); }
    void SetPixel(int x, int y, COLORREF c) { *WriteArea({x, y, x + 1, y + 1}) = ToPixel(c); }

    Version CurrentVersion() const { return {name_, writes_}; }
    // What may differ from `earlier`, a version of this surface: the written part since then, or
    // the whole surface when `earlier` is older than what the surface keeps (ForgetChanges) or
    // names other pixels.
    RECT ChangedSince(Version earlier) const;
    // Starts keeping changes afresh from the current version.
    void ForgetChanges();

    const std::optional<CopyRecord>& LastCopy() const { return lastCopy_; }
    void SetLastCopy(const CopyRecord& copy) { lastCopy_ = copy; }

    static constexpr Pixel ToPixel(COLORREF c) {
        return (Pixel(GetRValue(c)) << 16) | (Pixel(GetGValue(c)) << 8) | Pixel(GetBValue(c));
    }
    static constexpr COLORREF FromPixel(Pixel p) {
        return RGB(std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p));
    }

private:
    static RECT NothingChanged();
    void Rename();
    void CopyPixelsOf(const Surface& other);

    int width_ = 0;
    int height_ = 0;
    PixelMemory pixels_;
    std::uint64_t name_ = 0;
    std::uint64_t writes_ = 0;
    // Every write since version {name_, changesFrom_} lies in changed_.
    std::uint64_t changesFrom_ = 0;
    RECT changed_ = NothingChanged();
    std::optional<CopyRecord> lastCopy_;
};

} // namespace gdi
