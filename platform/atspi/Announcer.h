#pragma once

#include "atspi/AccessibleEvent.h"
#include "atspi/BridgeHost.h"
#include "atspi/Snapshot.h"
#include "vcl/accessibility/AccessibilityBridge.h"

#include <map>
#include <utility>
#include <vector>

namespace vcl {
class TForm;
}

namespace atspi {

// Turns the component library's reports of change into what assistive technology is told: it
// gathers them during a dispatch and, when the dispatch ends, compares a whole snapshot of each
// reported control (name, description, states, text, caret, bounds, children) with the one last
// said, so that only real changes are announced, whatever kind of change was reported. A strip
// rebuilt with the same glyphs in other colours says nothing; rebuilt with other glyphs it says
// that the old text went and the new one came; a caption changed says the new name.
class Announcer {
public:
    // Takes what the host's forms show now as already known.
    explicit Announcer(const BridgeHost& host);

    void Note(const vcl::TControl& control, vcl::AccessibleChange change);
    void NoteFocus() { focusMoved_ = true; }
    // The active window and its focused control are told at the next collection as if they had
    // just come: what a reader that has only now learnt of the application needs first.
    void RetellFocus();
    // The control is being destroyed; nothing more is said of it.
    void Forget(const vcl::TControl& control);
    // What changed since the last call, in the order it is to be told.
    std::vector<AccessibleEvent> Collect();

private:
    void Remember(const vcl::TControl& control);
    // Says what differs between what was last said of `control` and what it shows now. A control
    // made since the bridge started is taken as it is when first reported, and a form as it is
    // when shown: what a new window shows is told by its activation, not as changes.
    void Compare(const vcl::TControl& control, std::vector<AccessibleEvent>& events);
    void CompareChildren(const vcl::TControl& control, const Snapshot& known, const Snapshot& now,
                         std::vector<AccessibleEvent>& events);
    void CompareText(const vcl::TControl& control, const Snapshot& known, const Snapshot& now,
                     std::vector<AccessibleEvent>& events);
    void CompareFocus(std::vector<AccessibleEvent>& events);

    const BridgeHost& host_;
    std::map<const vcl::TControl*, Snapshot> known_;
    // Reported controls in the order they first changed, each with whether it was shown.
    std::vector<std::pair<const vcl::TControl*, bool>> pending_;
    bool focusMoved_ = false;
    const vcl::TForm* active_ = nullptr;
    const vcl::TControl* focused_ = nullptr;
};

} // namespace atspi
