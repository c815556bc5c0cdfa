#pragma once

#include "atspi/AccessibleEvent.h"
#include "vcl/accessibility/AccessibilityBridge.h"
#include "vcl/accessibility/AccessibleText.h"

#include <map>
#include <vector>

namespace vcl {
class TForm;
}

namespace atspi {

// Turns the component library's reports of change into what assistive technology is told: it
// gathers them during a dispatch and, when the dispatch ends, compares each reported control
// with what was last said of it, so that only real changes are announced. A strip rebuilt with
// the same glyphs in other colours says nothing; rebuilt with other glyphs it says that the old
// text went and the new one came.
class Announcer {
public:
    // Takes what the application's forms show now as already known.
    Announcer();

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
    struct Known {
        std::u32string Characters;
        int Caret = -1;
        gdi::RECT Bounds{};
    };
    struct Pending {
        bool Content = false;
        bool Bounds = false;
        bool Shown = false;
    };

    void Remember(const vcl::TControl& control);
    // A control made since the bridge started is taken as it is when first reported: what a new
    // window shows is told by its activation, not as changes.
    bool FirstSight(const vcl::TControl& control);
    void CompareContent(const vcl::TControl& control, std::vector<AccessibleEvent>& events);
    void CompareBounds(const vcl::TControl& control, std::vector<AccessibleEvent>& events);
    void CompareFocus(std::vector<AccessibleEvent>& events);

    std::map<const vcl::TControl*, Known> known_;
    std::map<const vcl::TControl*, Pending> pending_;
    std::vector<const vcl::TControl*> order_; // pending controls in the order they first changed
    bool focusMoved_ = false;
    const vcl::TForm* active_ = nullptr;
    const vcl::TControl* focused_ = nullptr;
};

// The forms the application shows, as its accessible children, in the order they were made.
std::vector<vcl::TForm*> ShownForms();

} // namespace atspi
