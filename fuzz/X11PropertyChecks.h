#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace fuzzcheck {

// What the X11 backend reads from or writes to the server's properties, without a server. Each
// check returns normally when the function kept its promise; anything else throws
// ContractViolation, or lets the unexpected exception through.

// Any text as the root window's RESOURCE_MANAGER: parsing never fails, a resolution it takes
// lies in the accepted range and is never also rejected, a rejected one is printable, and entries
// of Xft's own exact names written last decide every setting, whatever looser entries come after
// them.
void CheckDesktopResources(std::string_view text);

// Any bytes as an icon: a width and a height (32 bits each, little-endian), then as many pixels
// of 32 bits as there are. A picture whose pixels fit its size becomes its width, its height and
// its pixels; anything else is refused with std::invalid_argument.
void CheckNetWmIcon(std::span<const std::uint8_t> bytes);

} // namespace fuzzcheck
