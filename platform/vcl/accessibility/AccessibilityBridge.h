#pragma once

#include "wsi/Event.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vcl {

class TControl;

// What can change in a control that assistive technology follows.
enum class AccessibleChange : std::uint8_t {
    Content,   // its text or the character of interest
    Bounds,    // its place or size
    Shown,     // a form was shown
    Described, // its name, description or states
    Children,  // a child control joined or left it
};

// What becomes of a key offered to assistive technology before the forms see it: it goes on,
// a listener consumed it, or the bridge has asked and tells the application later
// (TApplication::KeyDecided); until then that key and everything reported after it wait.
enum class KeyVerdict : std::uint8_t { Pass, Drop, Wait };

// The application's link to assistive technology (the desktop's accessibility bus), which reads
// the controls' descriptions on request and tells what changes. The component library reports
// changes as they happen; the bridge gathers them and says what really changed when the
// dispatch ends, so a control that changes and changes back within one dispatch says nothing.
class AccessibilityBridge {
public:
    virtual ~AccessibilityBridge() = default;

    virtual void Changed(const TControl& control, AccessibleChange change) = 0;
    // The keyboard focus or the active form may have moved.
    virtual void FocusMoved() = 0;
    // `control` is being destroyed; only its address may still be used.
    virtual void Destroyed(const TControl& control) = 0;
    virtual void DispatchEnded() = 0;
    // A key press or release (KeyDown, KeyUp), before any form sees it; a bridge that does not
    // follow keys lets them pass.
    virtual KeyVerdict OfferKey(const wsi::Event&) { return KeyVerdict::Pass; }
};

// Makes the bridge once the first frame is shown; null when there is no assistive technology
// to talk to, which is no error.
using AccessibilityStarter = std::function<std::unique_ptr<AccessibilityBridge>()>;

// The bridge the component library reports to: the application installs the one it started,
// and null before that bridge goes.
void SetAccessibilityBridge(AccessibilityBridge* bridge);

// Tell the installed bridge, when there is one; otherwise they cost a test of a pointer.
void NotifyAccessibility(const TControl& control, AccessibleChange change);
void NotifyAccessibleFocus();
void NotifyAccessibleDestroyed(const TControl& control);

} // namespace vcl
