#pragma once

namespace wsi {

// Ends the process with status 1 after saying on stderr that the display has gone. Nothing else
// runs: exit handlers and destructors could only touch the dead connection again.
[[noreturn]] void EndForLostConnection();

} // namespace wsi
