// The loop's idle work: hooks that whoever composes the program registers.
#include "vcl/forms/IdleHooks.h"

#include "support/FormLoop.h"
#include "vcl/forms/TApplication.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// A hook that writes its name and the turn into `log` and gives the answers scripted for it, one
// per call, then Sleep.
IdleHook Scripted(std::vector<std::string>& log, std::string name,
                  std::vector<IdleAnswer> answers) {
    return [&log, name = std::move(name), answers = std::move(answers),
            calls = std::size_t(0)](IdleTurn turn) mutable {
        log.push_back(name + (turn == IdleTurn::BeforeSleep ? " sleep" : " return"));
        return calls < answers.size() ? answers[calls++] : IdleAnswer::Sleep;
    };
}

TEST(IdleHooks, RunInOrderUntilOneAsksToSendFirstAndAFinishedOneNoMore) {
    std::vector<std::string> log;
    IdleHooks hooks;
    hooks.Add(Scripted(log, "once", {IdleAnswer::Finished}));
    hooks.Add(Scripted(log, "send", {IdleAnswer::SendBeforeSleeping}));
    hooks.Add(Scripted(log, "later", {}));

    EXPECT_TRUE(hooks.Run(IdleTurn::BeforeSleep));
    EXPECT_FALSE(hooks.Run(IdleTurn::BeforeReturn));
    EXPECT_EQ(
        log, (std::vector<std::string>{"once sleep", "send sleep", "send return", "later return"}));
}

TEST(IdleHooks, AHookAddedByAHookRunsFromTheSameTurn) {
    std::vector<std::string> log;
    IdleHooks hooks;
    hooks.Add([&](IdleTurn) {
        log.push_back("adding");
        hooks.Add(Scripted(log, "added", {}));
        return IdleAnswer::Finished;
    });

    EXPECT_FALSE(hooks.Run(IdleTurn::BeforeSleep));
    EXPECT_EQ(log, (std::vector<std::string>{"adding", "added sleep"}));
}

// In the loop: a hook that asks to send first has the loop wait once without sleeping (the
// headless clock does not move, though a close is scripted later), and the hooks after it run
// at the next idle turn, before the loop sleeps until the close.
using IdleHooksInTheLoop = FormLoop;

TEST_F(IdleHooksInTheLoop, WaitsWithoutSleepingBeforeTheHooksAfterOneThatAsksToSendFirst) {
    std::vector<std::string> log;
    std::vector<wsi::Millis> clock;
    Application->AddIdleHook([&](IdleTurn) {
        clock.push_back(screen_.Now());
        return clock.size() == 1 ? IdleAnswer::SendBeforeSleeping : IdleAnswer::Sleep;
    });
    Application->AddIdleHook(Scripted(log, "after", {}));
    screen_.PushAt(200, [&] {
        wsi::Event close;
        close.Type = wsi::Event::Kind::CloseRequested;
        return close;
    }());

    Application->Run();

    EXPECT_EQ(clock, (std::vector<wsi::Millis>{0, 0})) << "before and after the wait at 0";
    EXPECT_EQ(log, std::vector<std::string>{"after sleep"});
    EXPECT_EQ(screen_.Now(), 200) << "then the loop slept until the close";
}

} // namespace
