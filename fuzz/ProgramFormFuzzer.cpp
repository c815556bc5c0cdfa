// libFuzzer entry: stored layouts of the main form through the whole component reader.
#include "FuzzerGuard.h"
#include "ProgramFormCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzzcheck::Guarded([&] { fuzzcheck::CheckProgramForm(std::span(data, size)); });
}
