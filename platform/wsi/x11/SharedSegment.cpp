/*
 * Creates an anonymous memory file, maps it here and queues a request that passes its descriptor
 * to the X server, so both sides see the same pages. Make does all of this or returns nothing; the
 * resulting object owns the mapping and the server's attachment. A null memory_ marks a moved-from
 * object, whose destructor then does nothing.
 */
#include "wsi/x11/SharedSegment.h"

#include <algorithm>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

namespace wsi::x11 {

namespace {

constexpr std::size_t Granule = 64 * 1024;
// Below this a segment is kept whatever comes.
constexpr std::size_t AlwaysKeptBytes = 1024 * 1024;

} // namespace

std::optional<SharedSegment> SharedSegment::Make(xcb_connection_t* connection, std::size_t bytes,
                                                 bool checked) {
    // Rounds up to whole granules, one at the least: 0 or 1 byte gives 65536, 65537 gives 131072.
    const std::size_t size = (std::max<std::size_t>(bytes, 1) + Granule - 1) / Granule * Granule;
    const int descriptor = memfd_create("glyphstrip-present", MFD_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    // A new memory file is empty, so it gets its size before it is mapped; touching pages past its
    // end would raise SIGBUS.
    void* memory = ftruncate(descriptor, off_t(size)) == 0
                       ? mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0)
                       : MAP_FAILED;
    if (memory == MAP_FAILED) {
        close(descriptor);
        return std::nullopt;
    }
    SharedSegment segment(connection, static_cast<std::uint8_t*>(memory), size);
    // XCB closes the descriptor once it has sent it.
    segment.attach_ = checked ? xcb_shm_attach_fd_checked(connection, segment.id_, descriptor, 1)
                              : xcb_shm_attach_fd(connection, segment.id_, descriptor, 1);
    return segment;
}

SharedSegment::SharedSegment(xcb_connection_t* connection, std::uint8_t* memory, std::size_t size)
    : connection_(connection), id_(xcb_generate_id(connection)), memory_(memory), size_(size) {}

bool SharedSegment::Oversized(std::size_t bytes) const {
    // A 2 MiB segment is oversized for 500000 bytes, but not for 524288, exactly a quarter of it.
    return size_ > AlwaysKeptBytes && size_ / 4 > bytes;
}

SharedSegment::~SharedSegment() {
    if (memory_ == nullptr)
        return;
    if (attached_)
        xcb_shm_detach(connection_, id_);
    // The server has its own mapping, so unmapping here does not disturb puts queued before the
    // detach.
    munmap(memory_, size_);
}

SharedSegment::SharedSegment(SharedSegment&& other) noexcept
    : connection_(other.connection_), id_(other.id_),
      memory_(std::exchange(other.memory_, nullptr)), size_(other.size_), attach_(other.attach_),
      attached_(other.attached_) {}

SharedSegment& SharedSegment::operator=(SharedSegment&& other) noexcept {
    // What this held goes with `other`, which gives it back when it goes.
    std::swap(connection_, other.connection_);
    std::swap(id_, other.id_);
    std::swap(memory_, other.memory_);
    std::swap(size_, other.size_);
    std::swap(attach_, other.attach_);
    std::swap(attached_, other.attached_);
    return *this;
}

} // namespace wsi::x11
