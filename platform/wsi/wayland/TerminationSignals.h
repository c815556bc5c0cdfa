#pragma once

namespace wsi {

// SIGTERM and SIGINT, caught for the life of this object and reported through a descriptor that
// the event loop waits on with the display's, so a request to end comes as the main window's
// close. One may exist at a time; the signals' previous handling comes back when it goes.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Readable after a signal came.
    int Descriptor() const { return readEnd_; }
    // Whether a signal came since the last call; never blocks.
    bool Take();

private:
    int readEnd_ = -1;
    int writeEnd_ = -1;
};

} // namespace wsi
