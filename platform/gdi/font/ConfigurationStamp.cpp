/*
 * Records as text the surroundings that font configuration depends on: the fontconfig version
 * built against, the program's short name, a fixed list of environment variables and the file
 * status of each watched path. The text follows the order of the given paths, so the same files in
 * another order give another text. Alongside it, newest_ collects the latest modification or
 * status change among the paths that are not marked unsettled.
 */
#include "gdi/font/ConfigurationStamp.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

namespace gdi {

namespace {

// fontconfig's own variables, the base directories its configuration's prefixes name, the
// locale it takes the default language from, and the loader's, which choose the library loaded.
constexpr const char* Environment[] = {"LD_LIBRARY_PATH",
                                       "LD_PRELOAD",
                                       "FONTCONFIG_FILE",
                                       "FONTCONFIG_PATH",
                                       "FONTCONFIG_SYSROOT",
                                       "FC_LANG",
                                       "HOME",
                                       "XDG_CONFIG_HOME",
                                       "XDG_DATA_HOME",
                                       "XDG_CACHE_HOME",
                                       "XDG_CONFIG_DIRS",
                                       "XDG_DATA_DIRS",
                                       "XDG_CURRENT_DESKTOP",
                                       "LANG",
                                       "LANGUAGE",
                                       "LC_ALL",
                                       "LC_CTYPE",
                                       "LC_MESSAGES"};

std::chrono::nanoseconds SinceEpoch(const timespec& time) {
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

std::string Nanoseconds(const timespec& time) {
    return std::to_string(SinceEpoch(time).count());
}

} // namespace

ConfigurationStamp::ConfigurationStamp(const std::vector<std::string>& paths,
                                       const std::vector<std::string>& unsettled) {
    // The version built against: the library's own file is among the watched paths, so a
    // changed library changes the stamp without loading it.
    text_ = "fontconfig " + std::to_string(FC_VERSION) + "\nprogram " +
            program_invocation_short_name + "\n";
    for (const char* name : Environment) {
        const char* value = std::getenv(name);
        // Unset and empty stay apart: an empty HOME gives "HOME=", a missing one "HOME unset".
        text_ +=
            std::string(name) + (value != nullptr ? "=" + std::string(value) : " unset") + "\n";
    }
    for (const std::string& path : paths) {
        struct stat status {};
        text_ += path;
        if (stat(path.c_str(), &status) != 0) {
            // A missing path is recorded too, so its later creation changes the text; other
            // failures, such as denied access, get a word of their own.
            text_ += errno == ENOENT || errno == ENOTDIR ? " absent\n" : " unreadable\n";
            continue;
        }
        // Device and inode reveal a file replaced by another of equal size and modification time,
        // and the status-change time reveals edits whose modification time was set back.
        text_ += " " + std::to_string(status.st_dev) + " " + std::to_string(status.st_ino) + " " +
                 std::to_string(status.st_mode) + " " + std::to_string(status.st_size) + " " +
                 Nanoseconds(status.st_mtim) + " " + Nanoseconds(status.st_ctim) + "\n";
        // An unsettled path still contributes its status to the text; only its times are kept out
        // of newest_.
        if (std::find(unsettled.begin(), unsettled.end(), path) != unsettled.end())
            continue;
        // The later of the two times counts, since a file moved or relinked into place can keep an
        // old modification time.
        const auto latest = std::max(SinceEpoch(status.st_mtim), SinceEpoch(status.st_ctim));
        newest_ = std::max(newest_,
                           Clock::time_point(std::chrono::duration_cast<Clock::duration>(latest)));
    }
}

} // namespace gdi
