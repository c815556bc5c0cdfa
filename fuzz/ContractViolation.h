#pragma once

#include <stdexcept>

namespace fuzzcheck {

// A broken promise of the code under test: a crash-worthy finding, never a rejected input.
class ContractViolation : public std::logic_error {
    using std::logic_error::logic_error;
};

} // namespace fuzzcheck
