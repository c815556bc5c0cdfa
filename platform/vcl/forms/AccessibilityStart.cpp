/*
 * Builds a one-shot idle hook whose closure carries the starter and whether a frame was already
 * asked for. It answers Sleep until the main form shows, SendBeforeSleeping at most once, and
 * Finished after installing the bridge.
 */
#include "vcl/forms/AccessibilityStart.h"

#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"

#include <utility>

namespace vcl {

IdleHook AccessibilityStartHook(TApplication& application, AccessibilityStarter starter) {
    return [&application, starter = std::move(starter), frameSent = false](IdleTurn turn) mutable {
        // Also reached on the turn after a start that threw, which left the hook in the list.
        if (!starter)
            return IdleAnswer::Finished;
        const TForm* mainForm = application.MainForm();
        if (mainForm == nullptr || !mainForm->IsShown())
            return IdleAnswer::Sleep;
        if (turn == IdleTurn::BeforeSleep && !frameSent) {
            frameSent = true;
            return IdleAnswer::SendBeforeSleeping;
        }
        // Taken before it runs: a start that fails is not tried again.
        const AccessibilityStarter start = std::exchange(starter, nullptr);
        application.InstallAccessibility(start());
        return IdleAnswer::Finished;
    };
}

} // namespace vcl
