#pragma once

#include <stdexcept>
#include <string>

namespace wsi {

// No screen could be opened. The message says why and what to do, ready for stderr.
class DisplayUnavailable : public std::runtime_error {
public:
    explicit DisplayUnavailable(const std::string& message) : std::runtime_error(message) {}
};

} // namespace wsi
