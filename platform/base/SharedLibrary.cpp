/*
 * Wraps dlopen: the constructor resolves undefined symbols at once, and lookups go through the
 * owned handle.
 */
#include "base/SharedLibrary.h"

#include <dlfcn.h>

namespace base {

SharedLibrary::SharedLibrary(const char* name, Unmapping unmapping)
    : name_(name), handle_(dlopen(name, RTLD_NOW | RTLD_LOCAL |
                                            (unmapping == Unmapping::Never ? RTLD_NODELETE : 0))) {
    if (handle_ == nullptr)
        error_ = dlerror();
}

// Not called after a failed open, since unique_ptr skips its deleter on null.
void SharedLibrary::Closer::operator()(void* handle) const {
    dlclose(handle);
}

void* SharedLibrary::Address(const char* symbol) const {
    return handle_ == nullptr ? nullptr : dlsym(handle_.get(), symbol);
}

} // namespace base
