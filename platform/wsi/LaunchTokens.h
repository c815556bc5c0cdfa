#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wsi {

// What the launcher of the program handed it to tie its first window to the launch: X11
// desktops' startup-notification id (DESKTOP_STARTUP_ID) and Wayland desktops' activation token
// (XDG_ACTIVATION_TOKEN). Empty where none was given or the value given is not a usable token.
struct LaunchTokens {
    std::string StartupId;
    std::string Activation;
};

// Reads both variables and removes them from the environment, so that a program started from
// this one does not claim the same launch. The values come from outside: only a usable token
// (IsUsableToken) is kept.
LaunchTokens TakeLaunchTokens();

// Whether `token` can be passed on as it is: 1 to MaxTokenLength printable ASCII characters
// without spaces, as launchers make them.
bool IsUsableToken(std::string_view token);
inline constexpr std::size_t MaxTokenLength = 256;

// The X server time of the user's action that launched the program, where the startup id ends
// in "_TIME" and that time, as launchers add it.
std::optional<std::uint32_t> LaunchTime(std::string_view startupId);

} // namespace wsi
