#pragma once

#include <cstddef>
#include <cstdint>

namespace gdi {

// Zeroed memory for a surface's pixels. A large block is mapped from the kernel on its own, so
// that its untouched pages cost nothing until written (a new window's pixels are black, all
// zeros, until painted) and all of it returns to the system when the block goes: a window shrunk
// after it was enlarged keeps none of the larger picture, whatever the heap's own thresholds.
class PixelMemory {
public:
    using Pixel = std::uint32_t;

    PixelMemory() = default;
    // `count` zero pixels; throws std::bad_alloc when they cannot be had.
    explicit PixelMemory(std::size_t count);
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;
    PixelMemory(PixelMemory&& other) noexcept;
    PixelMemory& operator=(PixelMemory&& other) noexcept;
    ~PixelMemory();

    Pixel* Data() { return pixels_; }
    const Pixel* Data() const { return pixels_; }
    std::size_t Count() const { return count_; }
    // Whether the block was mapped on its own rather than taken from the heap.
    bool IsMapped() const { return mapped_; }

    // Blocks from this size on are mapped on their own.
    static constexpr std::size_t MappedFromBytes = 256 * 1024;

private:
    void Free() noexcept;

    Pixel* pixels_ = nullptr;
    std::size_t count_ = 0;
    bool mapped_ = false;
};

} // namespace gdi
