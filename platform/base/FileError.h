#pragma once

#include <stdexcept>

namespace base {

// A file that could not be read or written; the message names it and says why.
class FileError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace base
