#pragma once

#include <csignal>

namespace wsi {

// SIGTERM, SIGINT and SIGHUP (the terminal or the login gone) turned into requests to close
// the program, which the event wait sees on a pipe; SIGPIPE ignored, so that writing to a closed
// display connection fails with an error that the connection's library reports instead of
// ending the process, and SIGXFSZ, so that memory grown past the file size limit (a frame
// buffer's ftruncate) fails with EFBIG where the program can handle it. One may exist at a
// time; the handlers that were there before come back when it goes.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Readable when a signal has come; for poll().
    int WakeDescriptor() const { return pipe_[0]; }
    // Whether a signal has come since the last call; empties the pipe.
    bool TakeRequest();

    // While set, a termination signal ends the process at once, as the signal does by default:
    // during start-up no window exists yet to close, and the display library's waits would not
    // see the request.
    static void SetEndingAtOnce(bool atOnce);

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
    struct sigaction previousHup_ {};
    struct sigaction previousFileSize_ {};
    struct sigaction previousPipe_ {};
};

} // namespace wsi
