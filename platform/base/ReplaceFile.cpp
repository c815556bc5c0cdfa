#include "base/ReplaceFile.h"

#include "base/FileError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace base {
namespace {

// A temporary name stays within a file name's 255 bytes whatever the name it stands in for.
constexpr std::size_t MaxNameStem = 200;

[[noreturn]] void Fail(const std::filesystem::path& path, const std::string& why) {
    throw FileError("cannot write " + path.string() + ": " + why);
}

mode_t NewFilePermissions() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The permissions the new file gets: those of the regular file it replaces, or else those of
// a file made new under the process's umask.
mode_t PermissionsFor(const std::filesystem::path& path) {
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) != 0) {
        if (errno != ENOENT)
            Fail(path, std::strerror(errno));
        return NewFilePermissions();
    }
    if (S_ISLNK(existing.st_mode))
        return NewFilePermissions();
    if (S_ISDIR(existing.st_mode))
        Fail(path, std::strerror(EISDIR));
    if (!S_ISREG(existing.st_mode))
        Fail(path, "not a regular file");
    return existing.st_mode & 07777;
}

// The temporary file being written, removed unless it was renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) : target_(target) {
        const std::string stem = target.filename().string().substr(0, MaxNameStem);
        name_ = (target.parent_path() / ("." + stem + ".XXXXXX")).string();
        // mkostemp opens with O_CREAT | O_EXCL, so an existing name (a planted symbolic link
        // included) is never opened; O_NOFOLLOW says the same twice.
        fd_ = ::mkostemp(name_.data(), O_CLOEXEC | O_NOFOLLOW);
        if (fd_ < 0)
            Fail(target_, std::strerror(errno));
    }
    ~TemporaryFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(name_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    void Write(std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                Fail(target_, std::strerror(errno));
            bytes.remove_prefix(std::size_t(count));
        }
    }

    void SetPermissions(mode_t mode) {
        if (::fchmod(fd_, mode) != 0)
            Fail(target_, std::strerror(errno));
    }

    // Flushes the bytes to the disk when asked, then puts the file in the target's place.
    void Commit(Flush flush) {
        if (flush == Flush::ToDisk && ::fsync(fd_) != 0)
            Fail(target_, std::strerror(errno));
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0)
            Fail(target_, std::strerror(errno));
        if (::rename(name_.c_str(), target_.c_str()) != 0)
            Fail(target_, std::strerror(errno));
        renamed_ = true;
    }

private:
    std::filesystem::path target_;
    std::string name_;
    int fd_ = -1;
    bool renamed_ = false;
};

} // namespace

void ReplaceFile(const std::filesystem::path& path, std::string_view bytes,
                 std::optional<mode_t> permissions, Flush flush) {
    const mode_t mode = PermissionsFor(path);
    TemporaryFile temporary(path);
    temporary.Write(bytes);
    temporary.SetPermissions(permissions.value_or(mode));
    temporary.Commit(flush);
}

} // namespace base
