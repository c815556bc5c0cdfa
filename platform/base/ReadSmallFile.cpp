#include "base/ReadSmallFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

// Closes the descriptor however reading ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

FileContent Failed(std::string step, std::string reason) {
    return {std::nullopt, std::move(step), std::move(reason)};
}

std::string TooLarge(std::size_t limit) {
    return "larger than " + std::to_string(limit) + " bytes";
}

} // namespace

FileContent ReadFileContent(const std::filesystem::path& path, std::size_t limit,
                            SymbolicLinks links) {
    // Non-blocking: opening a pipe for reading otherwise waits for its writer.
    const int flags =
        O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == SymbolicLinks::Refuse ? O_NOFOLLOW : 0);
    const Descriptor file(::open(path.c_str(), flags));
    if (file.Get() < 0)
        return Failed("open", std::strerror(errno));
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        return Failed("read", std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        return Failed("read", std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode))
        return Failed("read", "not a regular file");
    if (std::size_t(status.st_size) > limit)
        return Failed("read", TooLarge(limit));
    // The file may change while it is read: a byte past the size it had says it grew, and
    // such a file is refused as one too large would be.
    std::string bytes(std::size_t(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t count = ::read(file.Get(), bytes.data() + filled, bytes.size() - filled);
        if (count == 0)
            break;
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Failed("read", std::strerror(errno));
        filled += std::size_t(count);
    }
    if (filled == bytes.size())
        return Failed("read", "it grew while it was read");
    bytes.resize(filled);
    return {std::move(bytes), {}, {}};
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t limit) {
    return ReadFileContent(path, limit, SymbolicLinks::Refuse).Bytes;
}

} // namespace base
