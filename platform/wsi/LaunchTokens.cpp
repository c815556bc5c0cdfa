/*
 * Moves the launch tokens out of the environment and reads the launch time from a startup id. Both
 * variables pass through the same filter, so a caller gets either a usable token or an empty
 * string.
 */
#include "wsi/LaunchTokens.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace wsi {

namespace {

std::string Take(const char* variable) {
    const char* value = std::getenv(variable);
    std::string token = value && IsUsableToken(value) ? value : "";
    // The value has been copied by now; unsetenv may invalidate the pointer getenv returned.
    unsetenv(variable);
    return token;
}

} // namespace

LaunchTokens TakeLaunchTokens() {
    LaunchTokens tokens;
    tokens.StartupId = Take("DESKTOP_STARTUP_ID");
    tokens.Activation = Take("XDG_ACTIVATION_TOKEN");
    return tokens;
}

bool IsUsableToken(std::string_view token) {
    return !token.empty() && token.size() <= MaxTokenLength &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::optional<std::uint32_t> LaunchTime(std::string_view startupId) {
    constexpr std::string_view Marker = "_TIME";
    // The last marker counts: "a_TIME1_TIME25" gives 25.
    const std::size_t at = startupId.rfind(Marker);
    if (at == std::string_view::npos)
        return std::nullopt;
    const std::string_view digits = startupId.substr(at + Marker.size());
    std::uint32_t time = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), time);
    // All of the rest must be digits that fit 32 bits, so "_TIME12x" and an overflowing number
    // give nothing.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return time;
}

} // namespace wsi
