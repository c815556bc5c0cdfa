#include "ReadWholeFile.h"

#include "base/FileError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tools {
namespace {

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path,
                       const std::string& why) {
    throw base::FileError("cannot " + what + " " + path.string() + ": " + why);
}

// Closes the descriptor when reading ends, however it ends.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

} // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        Fail("open", path, std::strerror(errno));
    const Descriptor file(fd);
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0)
        Fail("read", path, std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        Fail("read", path, std::strerror(EISDIR));
    if (!S_ISREG(status.st_mode))
        Fail("read", path, "not a regular file");
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    while (true) {
        const ssize_t count = ::read(file.Get(), chunk, sizeof chunk);
        if (count == 0)
            return bytes;
        if (count < 0 && errno != EINTR)
            Fail("read", path, std::strerror(errno));
        if (count > 0)
            bytes.insert(bytes.end(), chunk, chunk + count);
    }
}

} // namespace tools
