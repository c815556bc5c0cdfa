#pragma once

#include <csignal>

namespace wsi {

// SIGTERM and SIGINT turned into requests to close the program, which the event wait sees on
// a pipe; SIGPIPE ignored, so that writing to a closed display connection fails with an error
// that the connection's library reports instead of ending the process. One may exist at a time;
// the handlers that were there before come back when it goes.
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

private:
    int pipe_[2] = {-1, -1};
    struct sigaction previousTerm_ {};
    struct sigaction previousInt_ {};
    struct sigaction previousPipe_ {};
};

} // namespace wsi
