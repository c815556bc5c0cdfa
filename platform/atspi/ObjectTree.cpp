/*
 * Maps controls to bus paths and back. PathOf numbers a control on first use and fills ids_ and
 * objects_ together; Find turns a path back into its object, and Forget removes both entries.
 * Forget must run before a control's address can be reused, as both maps hold bare pointers.
 * Parents and children are read from the live controls each time.
 */
#include "atspi/ObjectTree.h"

#include "atspi/BridgeHost.h"
#include "vcl/controls/TWinControl.h"
#include "vcl/forms/TForm.h"

#include <algorithm>
#include <charconv>

namespace atspi {

ObjectTree::ObjectTree(AtspiBridge& bridge, const BridgeHost& host)
    : root_{&bridge, nullptr}, bridge_(bridge), host_(host) {}

std::string ObjectTree::PathOf(const vcl::TControl* control) {
    if (control == nullptr)
        return RootPath;
    // A known control keeps its number; the first new one gets 1 and a path ending in "/1".
    auto [entry, added] = ids_.try_emplace(control, nextId_);
    if (added) {
        objects_[nextId_] = std::make_unique<AccessibleObject>(AccessibleObject{&bridge_, control});
        // Numbers of forgotten controls are not given out again, so a client's old path finds
        // nothing rather than another control.
        ++nextId_;
    }
    return std::string(Prefix) + "/" + std::to_string(entry->second);
}

AccessibleObject* ObjectTree::Find(std::string_view path) {
    if (path == RootPath)
        return &root_;
    const std::string prefix = std::string(Prefix) + "/";
    if (!path.starts_with(prefix) || path.size() == prefix.size())
        return nullptr;
    const std::string_view number = path.substr(prefix.size());
    std::uint32_t id = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), id);
    // The whole rest must be one number that fits 32 bits: "12x" and "4294967296" are both
    // refused.
    if (error != std::errc() || end != number.data() + number.size())
        return nullptr;
    const auto found = objects_.find(id);
    return found == objects_.end() ? nullptr : found->second.get();
}

void ObjectTree::Forget(const vcl::TControl& control) {
    const auto found = ids_.find(&control);
    if (found == ids_.end())
        return;
    // Uses the number in found, so it must come before that entry is erased.
    objects_.erase(found->second);
    ids_.erase(found);
}

const vcl::TControl* ObjectTree::ParentOf(const vcl::TControl* control) {
    // Null stands for the application, the parent of every form; the application itself gives null
    // too.
    return control != nullptr ? control->Parent() : nullptr;
}

std::vector<const vcl::TControl*> ObjectTree::ChildrenOf(const vcl::TControl* control) const {
    std::vector<const vcl::TControl*> children;
    if (control == nullptr) {
        for (const vcl::TForm* form : ShownForms(host_))
            children.push_back(form);
    } else if (const auto* container = dynamic_cast<const vcl::TWinControl*>(control)) {
        for (int i = 0; i < container->ControlCount(); ++i)
            children.push_back(container->Controls(i));
    }
    return children;
}

int ObjectTree::IndexInParent(const vcl::TControl& control) const {
    // A form's siblings are the shown forms, so a hidden form gets -1.
    const std::vector<const vcl::TControl*> siblings = ChildrenOf(ParentOf(&control));
    const auto at = std::find(siblings.begin(), siblings.end(), &control);
    return at == siblings.end() ? -1 : int(at - siblings.begin());
}

} // namespace atspi
