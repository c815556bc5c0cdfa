#pragma once

#include <cstddef>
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
// The folders a fontconfig file names relative to the working directory, as written: watched
// by those relative names, they stand for another folder (or none) when the program starts
// elsewhere.
struct WorkingDirectoryFolders {
    std::vector<std::string> Fonts;  // <dir> and <remap-dir>
    std::vector<std::string> Caches; // <cachedir>
};
WorkingDirectoryFolders FoldersFromWorkingDirectory(std::string_view text);

// What the stamp watches of one configuration file beyond what fontconfig lists.
struct NamedPaths {
    std::vector<std::string> Paths;  // its includes and working-directory folders
    std::vector<std::string> Caches; // the cache folders among them
};
// The largest configuration file whose names are watched (fontconfig's own are a few KB).
constexpr std::size_t MaxConfigFileSize = 4 << 20;
// The named paths of the file at `configFile`, or at the file a link there points to; nothing
// when it is no readable regular file of at most MaxConfigFileSize bytes.
NamedPaths PathsNamedIn(const std::string& configFile);

} // namespace gdi
