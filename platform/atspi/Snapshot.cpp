/*
 * Gathers what a control shows into a value that can be compared with a later one, and works out
 * which states differ between two such values. One table of states serves both the naming and the
 * comparison, so a state missing from it is neither named nor reported as changed.
 */
#include "atspi/Snapshot.h"

#include "atspi/Extents.h"
#include "vcl/controls/TWinControl.h"

namespace atspi {

Snapshot SnapshotOf(const vcl::TControl& control) {
    const vcl::AccessibleDescription description = control.Describe();
    Snapshot snapshot;
    snapshot.Name = description.Name;
    snapshot.Description = description.Description;
    snapshot.States = description.States;
    // A control without text keeps the defaults, no characters and a caret of -1, so gaining or
    // losing text shows up as a difference.
    if (const std::optional<vcl::AccessibleText> text = control.AccessibleContent()) {
        snapshot.Characters = text->Characters;
        snapshot.Caret = text->Caret;
    }
    snapshot.Bounds = ExtentsOf(control, CoordType::Window);
    // Only a TWinControl has children to list; for others the list stays empty. The order is kept,
    // so the same children in another order make the snapshots unequal.
    if (const auto* container = dynamic_cast<const vcl::TWinControl*>(&control))
        for (int i = 0; i < container->ControlCount(); ++i)
            snapshot.Children.push_back(container->Controls(i));
    return snapshot;
}

namespace {

using vcl::AccessibleState;

// The order here is the order in which ChangedStates lists its results.
constexpr std::pair<AccessibleState, const char*> StateNames[] = {
    {AccessibleState::Enabled, "enabled"},        {AccessibleState::Sensitive, "sensitive"},
    {AccessibleState::Focusable, "focusable"},    {AccessibleState::Focused, "focused"},
    {AccessibleState::Showing, "showing"},        {AccessibleState::Visible, "visible"},
    {AccessibleState::Active, "active"},          {AccessibleState::Modal, "modal"},
    {AccessibleState::Resizable, "resizable"},    {AccessibleState::ReadOnly, "read-only"},
    {AccessibleState::SingleLine, "single-line"}, {AccessibleState::MultiLine, "multi-line"},
};

} // namespace

const char* StateName(AccessibleState state) {
    for (const auto& [known, name] : StateNames)
        if (known == state)
            return name;
    return "invalid";
}

// With Focused off before and on after, the result holds {Focused, true}; a state equal in both is
// left out.
std::vector<std::pair<AccessibleState, bool>> ChangedStates(const vcl::AccessibleStates& before,
                                                            const vcl::AccessibleStates& after) {
    std::vector<std::pair<AccessibleState, bool>> changed;
    for (const auto& [state, name] : StateNames)
        if (before.Has(state) != after.Has(state))
            changed.emplace_back(state, after.Has(state));
    return changed;
}

} // namespace atspi
