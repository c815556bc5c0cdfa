#pragma once

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace fuzzcheck {

// Runs one check inside a fuzzer: any exception that reaches here is a finding, so it is
// printed and the process aborts, which the fuzzer records as a crash with its input.
template <class Check>
int Guarded(Check check) {
    try {
        check();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "finding: %s: %s\n", typeid(error).name(), error.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "finding: an exception that is no std::exception\n");
        std::abort();
    }
    return 0;
}

} // namespace fuzzcheck
