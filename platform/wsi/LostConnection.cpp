/*
 * Reports a display failure on stderr under the program's short name and ends the process without
 * unwinding or exit handlers.
 */
#include "wsi/LostConnection.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace wsi {

void EndForLostConnection() {
    EndForDisplayFailure("lost the connection to the display");
}

void EndForDisplayFailure(const std::string& failure) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, failure.c_str());
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace wsi
