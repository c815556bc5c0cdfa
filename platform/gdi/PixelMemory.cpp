/*
 * Holds a zeroed pixel block from one of two sources, the heap or an anonymous mapping, and
 * remembers which, since Free must give it back the same way.
 */
#include "gdi/PixelMemory.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>
#include <utility>

namespace gdi {

PixelMemory::PixelMemory(std::size_t count) : count_(count) {
    if (count == 0)
        return;
    // Keeps the multiplication below from wrapping round to a small block.
    if (count > SIZE_MAX / sizeof(Pixel))
        throw std::bad_alloc();
    const std::size_t bytes = count * sizeof(Pixel);
    // 256 x 256 pixels are 262144 bytes and are mapped; one row fewer comes from the heap, where
    // the trailing () does the zeroing.
    if (bytes < MappedFromBytes) {
        pixels_ = new Pixel[count]();
        return;
    }
    void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::bad_alloc();
    pixels_ = static_cast<Pixel*>(memory);
    mapped_ = true;
}

PixelMemory::PixelMemory(PixelMemory&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)), count_(std::exchange(other.count_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

PixelMemory& PixelMemory::operator=(PixelMemory&& other) noexcept {
    // Without this test a self-move would free its own pixels.
    if (this != &other) {
        Free();
        pixels_ = std::exchange(other.pixels_, nullptr);
        count_ = std::exchange(other.count_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

PixelMemory::~PixelMemory() {
    Free();
}

void PixelMemory::Free() noexcept {
    if (mapped_)
        munmap(pixels_, count_ * sizeof(Pixel));
    else
        delete[] pixels_;
    pixels_ = nullptr;
    count_ = 0;
    mapped_ = false;
}

} // namespace gdi
