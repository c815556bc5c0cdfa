/*
 * Arms a real-time timer whose SIGALRM handler writes a prepared message and ends the process;
 * destroying the object disarms it. The handler finds the message through a file-level pointer,
 * which is therefore set before the handler is installed and the timer started, and cleared only
 * after both are undone.
 */
#include "wsi/StartupDeadline.h"

#include "wsi/TerminationSignals.h"

#include <cerrno>
#include <sys/time.h>
#include <unistd.h>

namespace wsi {

namespace {

const std::string* expiredMessage = nullptr;

void OnExpired(int) {
    // Only async-signal-safe calls: the signal may come inside any library call.
    const std::string& message = *expiredMessage;
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, message.data(), message.size());
    _exit(1);
}

void Arm(int seconds) {
    itimerval timer{};
    // The interval stays zero, so the timer fires once; zero seconds stops it.
    timer.it_value.tv_sec = seconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

} // namespace

StartupDeadline::StartupDeadline(const std::string& failure, Signals signals)
    : message_(std::string(program_invocation_short_name) + ": " + failure + "\n"),
      endingAtOnce_(signals == Signals::EndAtOnce) {
    expiredMessage = &message_;
    struct sigaction action {};
    action.sa_handler = OnExpired;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, &previousAlarm_);
    if (endingAtOnce_)
        TerminationSignals::SetEndingAtOnce(true);
    Arm(StartupDeadlineSeconds);
}

StartupDeadline::~StartupDeadline() {
    Arm(0);
    if (endingAtOnce_)
        TerminationSignals::SetEndingAtOnce(false);
    sigaction(SIGALRM, &previousAlarm_, nullptr);
    expiredMessage = nullptr;
}

} // namespace wsi
