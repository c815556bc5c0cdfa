/*
 * Passes the component library's change, focus and destruction reports to the one installed
 * bridge, and drops them while none is installed.
 */
#include "vcl/accessibility/AccessibilityBridge.h"

namespace vcl {
namespace {

// Not owned; null until a bridge is installed.
AccessibilityBridge* installed = nullptr;

} // namespace

void SetAccessibilityBridge(AccessibilityBridge* bridge) {
    installed = bridge;
}

void NotifyAccessibility(const TControl& control, AccessibleChange change) {
    if (installed != nullptr)
        installed->Changed(control, change);
}

void NotifyAccessibleFocus() {
    if (installed != nullptr)
        installed->FocusMoved();
}

void NotifyAccessibleDestroyed(const TControl& control) {
    if (installed != nullptr)
        installed->Destroyed(control);
}

} // namespace vcl
