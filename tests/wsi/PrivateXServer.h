#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// An Xvfb of its own on a free display number, for the life of this object: started with the
// given screen ("WxHxD") and further arguments, ready when the constructor returns (it fails
// the test, with the server's words, when the server does not start in time). Every test of an
// executable that links it is skipped on a machine without Xvfb.
class PrivateXServer {
public:
    explicit PrivateXServer(const std::string& screen = "1280x800x24",
                            const std::vector<std::string>& arguments = {});
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // ":N", for xcb_connect.
    const std::string& Display() const { return display_; }
    // Ends the server now, as when the display goes away.
    void Stop();

private:
    pid_t pid_ = -1;
    std::string display_;
};
