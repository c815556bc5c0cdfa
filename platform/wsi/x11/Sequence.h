#pragma once

#include <cstdint>

namespace wsi::x11 {

// Whether a report carrying `seen` comes from a request at or past `sequence`: the server
// carries out a connection's requests in order, and sequence numbers wrap around.
inline bool Reached(std::uint32_t seen, std::uint32_t sequence) {
    return std::int32_t(seen - sequence) >= 0;
}

} // namespace wsi::x11
