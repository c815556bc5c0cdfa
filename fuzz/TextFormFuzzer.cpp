// libFuzzer entry: text forms through the parser and the binary round trip.
#include "FormStreamChecks.h"
#include "FuzzerGuard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzcheck::Guarded([&] {
        fuzzcheck::CheckTextForm(std::string_view(reinterpret_cast<const char*>(data), size));
    });
}
