#pragma once

#include <stdexcept>

namespace rescomp {

// Input the embedder cannot use; the message says which file and line and why.
class RescompError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace rescomp
