#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// Every path an <include> of a fontconfig file may name, whether it exists or not: fontconfig
// lists only the files it read, and a user's fonts.conf created later is a missing include of
// the system's configuration. A relative name stands for each place fontconfig may look for it
// (beside the including file, in FONTCONFIG_PATH, in the configuration directory); "~" and the
// "xdg" prefix follow HOME and XDG_CONFIG_HOME, and FONTCONFIG_SYSROOT is put before each.
std::vector<std::string> IncludedPaths(const std::string& configFile, std::string_view text);
// The same for the file at `configFile`; nothing when it is not a readable file.
std::vector<std::string> IncludedPaths(const std::string& configFile);

} // namespace gdi
