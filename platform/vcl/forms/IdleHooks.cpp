/*
 * Runs the registered hooks in order on an idle turn and drops those that have finished.
 */
#include "vcl/forms/IdleHooks.h"

#include <utility>

namespace vcl {

void IdleHooks::Add(IdleHook hook) {
    hooks_.push_back(std::move(hook));
}

bool IdleHooks::Run(IdleTurn turn) {
    // No increment here: erase already returns the next hook, and stepping again would skip it.
    for (auto hook = hooks_.begin(); hook != hooks_.end();) {
        switch ((*hook)(turn)) {
        case IdleAnswer::Sleep:
            ++hook;
            break;
        case IdleAnswer::SendBeforeSleeping:
            return true;
        case IdleAnswer::Finished:
            hook = hooks_.erase(hook);
            break;
        }
    }
    return false;
}

} // namespace vcl
