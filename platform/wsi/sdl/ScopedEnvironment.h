#pragma once

#include <optional>
#include <string>

namespace wsi {

// One environment variable set to a value, or removed when the value is null, for the life of
// this object; then put back as it was. Only for code that runs while no other thread reads the
// environment.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const char* value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

} // namespace wsi
