/*
 * Runs Xvfb as a child process tied to the life of a PrivateXServer. The constructor forks; the
 * child becomes Xvfb, told to write its display number to descriptor 3, while the parent reads
 * that number from a pipe and turns it into display_. If no number comes, the constructor stops
 * the child and throws. Stop serves this path, the destructor and callers alike, with pid_ telling
 * whether there is still a child to end.
 */
#include "wsi/PrivateXServer.h"

#include "support/NeedsPrograms.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr auto StartDeadline = std::chrono::seconds(10);

// The tests of an executable that starts private X servers need Xvfb.
const testing::Environment* const NeedsXvfb =
    testing::AddGlobalTestEnvironment(new test::NeedsPrograms{"Xvfb"});

// The display number Xvfb writes on `ready` once it accepts clients; empty when it ends first
// or the deadline passes.
std::string ReadDisplayNumber(int ready) {
    const auto deadline = std::chrono::steady_clock::now() + StartDeadline;
    std::string text;
    // The number may come in pieces, such as "10" and then "1\n", so only the newline marks it as
    // complete.
    while (text.empty() || text.back() != '\n') {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The wait is cut to what is left of the one deadline, so several short reads cannot
        // stretch it.
        pollfd descriptor{ready, POLLIN, 0};
        if (left.count() <= 0 || poll(&descriptor, 1, int(left.count())) <= 0)
            return {};
        char chunk[16];
        const ssize_t got = read(ready, chunk, sizeof chunk);
        if (got <= 0)
            return {};
        text.append(chunk, std::size_t(got));
    }
    text.pop_back();
    return text;
}

} // namespace

PrivateXServer::PrivateXServer(const std::string& screen,
                               const std::vector<std::string>& arguments) {
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe for Xvfb");
    pid_ = fork();
    if (pid_ == 0) {
        dup2(ready[1], 3);
        std::vector<std::string> words = {"Xvfb", "-displayfd", "3",   "-screen", "0",
                                          screen, "-nolisten",  "tcp", "-noreset"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers lead into the strings of words, so words must not change any more before
        // execvp.
        for (std::string& word : words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execvp("Xvfb", argv.data());
        // Reached only if execvp fails. _exit skips the exit handlers and buffered output that the
        // child copied from the test process.
        _exit(127);
    }
    // With the parent's write end closed, an Xvfb that dies early ends the pipe, and the read
    // returns at once instead of waiting out the deadline.
    close(ready[1]);
    const std::string number = pid_ > 0 ? ReadDisplayNumber(ready[0]) : "";
    close(ready[0]);
    if (number.empty()) {
        // A constructor that throws gets no destructor call, so the child has to be ended and
        // reaped here.
        Stop();
        throw std::runtime_error("Xvfb did not start with the screen " + screen);
    }
    display_ = ":" + number;
}

PrivateXServer::~PrivateXServer() {
    Stop();
}

void PrivateXServer::Stop() {
    // Also covers a failed fork, which leaves -1 here: kill with -1 would signal every process the
    // user may signal.
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    // Reaps the child so that no zombie stays, trying again when a signal interrupts the wait.
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
    // Makes a second call do nothing; the old number could by then belong to another process.
    pid_ = -1;
}
