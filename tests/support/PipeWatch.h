#pragma once

#include "wsi/DescriptorWatch.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <unistd.h>
#include <vector>

// A watch on the read end of a pipe the test writes to, with a deadline the test sets, that
// records what each service found and then runs OnReady.
class PipeWatch final : public wsi::DescriptorWatch {
public:
    PipeWatch() { EXPECT_EQ(pipe(ends_), 0); }
    ~PipeWatch() override {
        close(ends_[0]);
        close(ends_[1]);
    }
    PipeWatch(const PipeWatch&) = delete;
    PipeWatch& operator=(const PipeWatch&) = delete;

    void Write() { ASSERT_EQ(write(ends_[1], "x", 1), 1); }

    int Descriptor() const override { return ends_[0]; }
    short Events() const override { return POLLIN; }
    std::optional<wsi::Millis> Deadline() const override { return Due; }
    void Ready(short readyEvents) override {
        Served.push_back(readyEvents);
        char byte = 0;
        if ((readyEvents & POLLIN) != 0) {
            ASSERT_EQ(read(ends_[0], &byte, 1), 1);
        }
        if (OnReady)
            OnReady();
    }

    std::optional<wsi::Millis> Due;
    std::vector<short> Served;
    std::function<void()> OnReady;

private:
    int ends_[2] = {-1, -1};
};
