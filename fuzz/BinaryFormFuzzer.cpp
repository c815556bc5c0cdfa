// libFuzzer entry: binary form streams through the binary reader.
#include "FormStreamChecks.h"
#include "FuzzerGuard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzcheck::Guarded([&] { fuzzcheck::CheckBinaryForm(std::span(data, size)); });
}
