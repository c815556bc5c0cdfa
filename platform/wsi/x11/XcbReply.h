#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

namespace wsi::x11 {

struct FreeWithFree {
    void operator()(void* block) const { std::free(block); }
};

// A reply, event or error from XCB, which the caller frees with free().
template <typename T>
using XcbReply = std::unique_ptr<T, FreeWithFree>;

// The answer to request `sequence` if XCB has read it already, never waiting for it (the wait is
// the loop's own): nothing while it has not come, else the reply, empty for an error, which is
// dropped.
template <typename T>
std::optional<XcbReply<T>> ReadAnswer(xcb_connection_t* connection, std::uint32_t sequence) {
    void* answer = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(connection, sequence, &answer, &error) == 0)
        return std::nullopt;
    std::free(error);
    return XcbReply<T>(static_cast<T*>(answer));
}

} // namespace wsi::x11
