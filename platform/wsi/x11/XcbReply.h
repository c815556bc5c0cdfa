#pragma once

#include <cstdlib>
#include <memory>

namespace wsi::x11 {

struct FreeWithFree {
    void operator()(void* block) const { std::free(block); }
};

// A reply, event or error from XCB, which the caller frees with free().
template <typename T>
using XcbReply = std::unique_ptr<T, FreeWithFree>;

} // namespace wsi::x11
