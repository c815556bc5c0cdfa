#include "wsi/LostConnection.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace wsi {

void EndForLostConnection() {
    std::fprintf(stderr, "%s: lost the connection to the display\n", program_invocation_short_name);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace wsi
