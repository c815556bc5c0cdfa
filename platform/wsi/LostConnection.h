#pragma once

#include <string>

namespace wsi {

// Ends the process with status 1 after saying on stderr that the display has gone. Nothing else
// runs: exit handlers and destructors could only touch the dead connection again.
[[noreturn]] void EndForLostConnection();

// Ends the process in the same way after saying `failure`: what left the display unable to show
// the program's windows.
[[noreturn]] void EndForDisplayFailure(const std::string& failure);

} // namespace wsi
