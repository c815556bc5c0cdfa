#pragma once

#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/forms/IdleHooks.h"

namespace vcl {

class TApplication;

// The idle hook that starts the bridge to assistive technology (`starter` makes it) the first
// time the loop is idle with the main form on the screen, so that start-up does not pay for it.
// A window system may hold what was presented until its wait, so before a sleep the hook first
// has the loop send the main form's first frame; before a return (ProcessMessages) it starts
// the bridge at once. The bridge is installed in `application`, which must own the hook.
IdleHook AccessibilityStartHook(TApplication& application, AccessibilityStarter starter);

} // namespace vcl
