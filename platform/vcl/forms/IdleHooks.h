#pragma once

#include <cstdint>
#include <functional>
#include <list>

namespace vcl {

// Why the message loop has gone idle, with nothing to dispatch: it is about to sleep in the
// window system's wait, or to return to a caller that asked only for what was waiting
// (TApplication::ProcessMessages).
enum class IdleTurn : std::uint8_t { BeforeSleep, BeforeReturn };

// What an idle hook asks of the loop.
enum class IdleAnswer : std::uint8_t {
    // Nothing stands in the way of sleeping.
    Sleep,
    // The loop must first wait once without sleeping, which sends what was presented to the
    // display; the hooks after this one wait for the next idle turn.
    SendBeforeSleeping,
    // Done for good: the hook is not called again.
    Finished,
};

using IdleHook = std::function<IdleAnswer(IdleTurn)>;

// The work the loop does when it has nothing to dispatch, registered by whoever composes the
// program. Hooks run in the order they were added; one added by a hook runs from the same turn.
class IdleHooks {
public:
    void Add(IdleHook hook);
    // Runs the hooks until one answers SendBeforeSleeping; returns whether one did.
    bool Run(IdleTurn turn);

private:
    std::list<IdleHook> hooks_; // a running hook stays where it is while others are added
};

} // namespace vcl
