/*
 * Turns signals into bytes in a pipe, so that the event loop can handle them as ordinary input.
 * The handler only writes a byte, and Take later drains the pipe outside signal context.
 */
#include "wsi/wayland/TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unistd.h>

namespace wsi {

namespace {

constexpr int Caught[] = {SIGTERM, SIGINT};

// The pipe's write end for the handler, which may use nothing but async-signal-safe calls.
volatile std::sig_atomic_t signalPipe = -1;
struct sigaction previous[std::size(Caught)];

void OnSignal(int) {
    const int saved = errno;
    const char byte = 1;
    // A full pipe already says that a signal came.
    [[maybe_unused]] const ssize_t written = write(signalPipe, &byte, 1);
    // The interrupted code may be about to read errno, which write can change.
    errno = saved;
}

} // namespace

TerminationSignals::TerminationSignals() {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "cannot make the signal pipe");
    }
    readEnd_ = ends[0];
    writeEnd_ = ends[1];
    // Set before the handlers are installed, so that a signal arriving at once finds the pipe.
    signalPipe = writeEnd_;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(Caught); ++i) {
        sigaction(Caught[i], &action, &previous[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    // The old handlers return before the pipe closes, so that OnSignal cannot write to a closed
    // descriptor.
    for (std::size_t i = 0; i < std::size(Caught); ++i) {
        sigaction(Caught[i], &previous[i], nullptr);
    }
    signalPipe = -1;
    close(readEnd_);
    close(writeEnd_);
}

bool TerminationSignals::Take() {
    bool came = false;
    char bytes[16];
    // Reads until the non-blocking pipe is empty, so several signals count as one.
    while (read(readEnd_, bytes, sizeof bytes) > 0) {
        came = true;
    }
    return came;
}

} // namespace wsi
