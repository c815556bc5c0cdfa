/*
 * Turns termination signals into a flag and a byte in a pipe: the handler sets both, the readable
 * pipe wakes a poll, and TakeRequest clears them. The handler can reach only file-level state, so
 * the constructor makes the pipe and publishes its write end before installing any handler, and
 * the destructor restores the old handlers before closing it.
 */
#include "wsi/TerminationSignals.h"

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace wsi {

namespace {

volatile std::sig_atomic_t requested = 0;
volatile std::sig_atomic_t endingAtOnce = 0;
int wakeWriter = -1;

void OnTerminate(int signal) {
    if (endingAtOnce) {
        // The raised signal stays blocked until this handler returns, then takes its default
        // action, so the exit status still names the signal.
        std::signal(signal, SIG_DFL);
        raise(signal);
        return;
    }
    // The interrupted code may be about to read errno, which a failed write would change.
    const int savedErrno = errno;
    requested = 1;
    const char byte = 1;
    // A full pipe already wakes the wait; the byte is only a wake-up.
    [[maybe_unused]] const ssize_t written = write(wakeWriter, &byte, 1);
    errno = savedErrno;
}

void Install(int signal, void (*handler)(int), struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, &previous);
}

} // namespace

TerminationSignals::TerminationSignals() {
    if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "cannot make a signal pipe");
    requested = 0;
    wakeWriter = pipe_[1];
    Install(SIGTERM, OnTerminate, previousTerm_);
    Install(SIGINT, OnTerminate, previousInt_);
    Install(SIGHUP, OnTerminate, previousHup_);
    Install(SIGPIPE, SIG_IGN, previousPipe_);
    Install(SIGXFSZ, SIG_IGN, previousFileSize_);
}

TerminationSignals::~TerminationSignals() {
    sigaction(SIGXFSZ, &previousFileSize_, nullptr);
    sigaction(SIGPIPE, &previousPipe_, nullptr);
    sigaction(SIGHUP, &previousHup_, nullptr);
    sigaction(SIGINT, &previousInt_, nullptr);
    sigaction(SIGTERM, &previousTerm_, nullptr);
    wakeWriter = -1;
    close(pipe_[0]);
    close(pipe_[1]);
}

bool TerminationSignals::TakeRequest() {
    if (requested == 0)
        return false;
    requested = 0;
    char bytes[64];
    // The pipe does not block, so read fails once it is empty. Several signals become one request.
    while (read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    return true;
}

void TerminationSignals::SetEndingAtOnce(bool atOnce) {
    endingAtOnce = atOnce ? 1 : 0;
}

} // namespace wsi
