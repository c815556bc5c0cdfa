#include "vcl/accessibility/AccessibilityBridge.h"

#include "vcl/forms/TApplication.h"

namespace vcl {
namespace {

AccessibilityBridge* Bridge() {
    return Application != nullptr ? Application->Accessibility() : nullptr;
}

} // namespace

void NotifyAccessibility(const TControl& control, AccessibleChange change) {
    if (AccessibilityBridge* bridge = Bridge())
        bridge->Changed(control, change);
}

void NotifyAccessibleFocus() {
    if (AccessibilityBridge* bridge = Bridge())
        bridge->FocusMoved();
}

void NotifyAccessibleDestroyed(const TControl& control) {
    if (AccessibilityBridge* bridge = Bridge())
        bridge->Destroyed(control);
}

} // namespace vcl
