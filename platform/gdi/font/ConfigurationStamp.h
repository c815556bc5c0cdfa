#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace gdi {

// What fontconfig's answers depend on besides the question, as text: its version, the program's
// name, the environment variables it or its configuration reads, and the state of each watched
// path (device, inode, type, size, modification and change times, or its absence). Equal stamps
// mean the same configuration: a file replaced or touched, even with an older modification
// time, changes its change time; a file added to or removed from a directory changes the
// directory's. A relative path is looked up from the working directory.
class ConfigurationStamp {
public:
    using Clock = std::chrono::system_clock;

    // `unsettled`: paths among `paths` that NewestChange leaves out.
    explicit ConfigurationStamp(const std::vector<std::string>& paths,
                                const std::vector<std::string>& unsettled = {});

    const std::string& Text() const { return text_; }
    // The latest modification or change time among the watched paths but the unsettled ones;
    // the epoch when none exists.
    Clock::time_point NewestChange() const { return newest_; }

private:
    std::string text_;
    Clock::time_point newest_{};
};

} // namespace gdi
