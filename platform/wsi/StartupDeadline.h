#pragma once

#include <csignal>
#include <string>

namespace wsi {

// How long opening a display may take: the connection, its set-up and the questions a backend
// asks before its first window. A local display answers within milliseconds.
constexpr int StartupDeadlineSeconds = 5;

// Bounds the start-up of a backend. A socket that accepts the connection and never answers
// would hold the display library's own waits (xcb_connect, wl_display_roundtrip) forever, deaf
// to signals. While one of these lives, the process ends with "<program>: <failure>" on stderr
// and status 1 once StartupDeadlineSeconds have passed, and a termination signal ends it at
// once (TerminationSignals::SetEndingAtOnce), unless the program is already running its loop,
// which then takes the signal once the wait returns. One may exist at a time; the handler of
// SIGALRM that was there before comes back when it goes.
class StartupDeadline {
public:
    enum class Signals { EndAtOnce, LeftToTheLoop };

    explicit StartupDeadline(const std::string& failure, Signals signals = Signals::EndAtOnce);
    ~StartupDeadline();
    StartupDeadline(const StartupDeadline&) = delete;
    StartupDeadline& operator=(const StartupDeadline&) = delete;

private:
    std::string message_; // written from the signal handler, which may not allocate
    struct sigaction previousAlarm_ {};
    bool endingAtOnce_;
};

} // namespace wsi
