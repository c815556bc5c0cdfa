// libFuzzer entry: any text as the X server's RESOURCE_MANAGER property.
#include "FuzzerGuard.h"
#include "X11PropertyChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzcheck::Guarded([&] {
        fuzzcheck::CheckDesktopResources(
            std::string_view(reinterpret_cast<const char*>(data), size));
    });
}
