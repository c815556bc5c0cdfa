/*
 * Shares a frame's pixels with the compositor through an anonymous memory file, so that they need
 * not travel over the socket. The constructor sizes and maps the file and wraps it as a wl_buffer;
 * CopyFrom then writes rows through that mapping, and the release event leads to Released, which
 * tells the owner. MakeShownBuffer is the way in for callers that cannot go on without a buffer.
 */
#include "wsi/wayland/ShmBuffer.h"

#include "wsi/LostConnection.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace wsi {

namespace {

constexpr int BytesPerPixel = 4;

std::runtime_error Failure(const char* what) {
    const bool fileSizeLimit = errno == EFBIG;
    return std::runtime_error(std::string("cannot make a frame buffer: ") + what + ": " +
                              std::strerror(errno) +
                              (fileSizeLimit ? " (beyond the file size limit, ulimit -f)" : ""));
}

} // namespace

// Rows are packed without padding, so 800 x 600 pixels take 1,920,000 bytes at a stride of 3,200.
// The factors are widened to size_t before they are multiplied.
ShmBuffer::ShmBuffer(wl_shm& shm, int width, int height, std::function<void()> released)
    : Stale{0, 0, width, height}, width_(width), height_(height),
      size_(std::size_t(width) * std::size_t(height) * BytesPerPixel),
      released_(std::move(released)) {
    const int memory = memfd_create("glyphstrip-frame", MFD_CLOEXEC);
    if (memory < 0)
        throw Failure("memfd_create");
    // A new memory file is empty, and touching mapped pages beyond its end raises SIGBUS, so it
    // gets its full size before it is mapped.
    if (ftruncate(memory, off_t(size_)) != 0) {
        close(memory);
        throw Failure("ftruncate");
    }
    void* mapped = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_SHARED, memory, 0);
    if (mapped == MAP_FAILED) {
        close(memory);
        throw Failure("mmap");
    }
    pixels_ = static_cast<std::uint32_t*>(mapped);
    // The buffer keeps the memory for the compositor; the pool and descriptor are not needed.
    wl_shm_pool* pool = wl_shm_create_pool(&shm, memory, int(size_));
    buffer_.reset(wl_shm_pool_create_buffer(pool, 0, width, height, width * BytesPerPixel,
                                            WL_SHM_FORMAT_XRGB8888));
    wl_shm_pool_destroy(pool);
    close(memory);
    static constexpr wl_buffer_listener listener{
        .release = [](void* self, wl_buffer*) { static_cast<ShmBuffer*>(self)->Released(); },
    };
    // The listener keeps this pointer, so the object has to stay at one address; the deleted copy
    // operations rule out moves as well.
    wl_buffer_add_listener(buffer_.get(), &listener, this);
}

ShmBuffer::~ShmBuffer() {
    // Destroying a buffer the compositor still holds is allowed: it keeps its own mapping of
    // the memory, which nobody writes any more.
    buffer_.reset();
    munmap(pixels_, size_);
}

// Both `area` and `origin` are in the coordinates of `pixels`. With origin (100, 50) and a width
// of 200, the pixel at (110, 52) lands at index 2 * 200 + 10 = 410. Stale is left alone; the
// caller updates it.
void ShmBuffer::CopyFrom(const gdi::Surface& pixels, const gdi::RECT& area, gdi::POINT origin) {
    const gdi::RECT shown{origin.x, origin.y, origin.x + width_, origin.y + height_};
    const gdi::RECT clipped = gdi::IntersectRect(gdi::IntersectRect(area, pixels.Bounds()), shown);
    if (clipped.IsEmpty())
        return;
    for (int y = clipped.top; y < clipped.bottom; ++y)
        std::copy(pixels.Row(y) + clipped.left, pixels.Row(y) + clipped.right,
                  pixels_ + std::size_t(y - origin.y) * std::size_t(width_) +
                      std::size_t(clipped.left - origin.x));
}

// The mark is cleared first, so that the callback already finds this buffer free.
void ShmBuffer::Released() {
    busy_ = false;
    released_();
}

std::unique_ptr<ShmBuffer> MakeShownBuffer(wl_shm& shm, int width, int height,
                                           std::function<void()> released) {
    try {
        return std::make_unique<ShmBuffer>(shm, width, height, std::move(released));
    } catch (const std::runtime_error& e) {
        EndForDisplayFailure("cannot show " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels of a window: " + e.what());
    }
}

} // namespace wsi
