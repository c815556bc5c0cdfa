#pragma once

#include <stdexcept>

namespace tools {

// A file a build tool could not read or write; the message names it and says why.
class FileError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace tools
