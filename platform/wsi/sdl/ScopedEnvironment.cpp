/*
 * Sets or removes one variable in the constructor and restores its former state in the destructor,
 * both through Assign.
 */
#include "wsi/sdl/ScopedEnvironment.h"

#include <cstdlib>
#include <utility>

namespace wsi {

namespace {

void Assign(const std::string& name, const char* value) {
    if (value) {
        setenv(name.c_str(), value, 1);
    } else {
        unsetenv(name.c_str());
    }
}

} // namespace

ScopedEnvironment::ScopedEnvironment(std::string name, const char* value) : name_(std::move(name)) {
    // Copied before Assign, since changing the environment can invalidate getenv's pointer.
    if (const char* old = std::getenv(name_.c_str())) {
        saved_ = old;
    }
    Assign(name_, value);
}

ScopedEnvironment::~ScopedEnvironment() {
    Assign(name_, saved_ ? saved_->c_str() : nullptr);
}

} // namespace wsi
