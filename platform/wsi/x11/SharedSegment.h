#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <xcb/shm.h>

namespace wsi::x11 {

// Memory shared with the server as a memfd descriptor (MIT-SHM 1.2), so that nothing of it can
// outlive the program: mapped here, attached on one connection, detached and unmapped when it
// goes. Sizes grow in steps, so that rectangles of slightly different sizes share a segment.
class SharedSegment {
public:
    // A mapping of at least `bytes`, attached on `connection`; nothing when memory is short. The
    // attach is checked when `checked`: its answer is then the server's to give for `Attach()`.
    static std::optional<SharedSegment> Make(xcb_connection_t* connection, std::size_t bytes,
                                             bool checked = false);
    ~SharedSegment();
    SharedSegment(SharedSegment&& other) noexcept;
    SharedSegment& operator=(SharedSegment&& other) noexcept;

    xcb_shm_seg_t Id() const { return id_; }
    std::uint8_t* Memory() const { return memory_; }
    std::size_t Size() const { return size_; }
    // Whether it is much larger than `bytes` need: given back then, so that memory follows the
    // window's size back down.
    bool Oversized(std::size_t bytes) const;
    // The attach request, whose answer a checked attach waits in XCB for.
    xcb_void_cookie_t Attach() const { return attach_; }
    // The server refused the attach: there is nothing to detach.
    void Refused() { attached_ = false; }

private:
    SharedSegment(xcb_connection_t* connection, std::uint8_t* memory, std::size_t size);

    xcb_connection_t* connection_;
    xcb_shm_seg_t id_ = 0;
    std::uint8_t* memory_;
    std::size_t size_;
    xcb_void_cookie_t attach_{};
    bool attached_ = true;
};

} // namespace wsi::x11
