// libFuzzer entry: any picture as the window icon's _NET_WM_ICON property.
#include "FuzzerGuard.h"
#include "X11PropertyChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzcheck::Guarded([&] { fuzzcheck::CheckNetWmIcon(std::span(data, size)); });
}
