#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TControl;
}

namespace atspi {

class AtspiBridge;
class BridgeHost;

// One object on the bus: the application (no control) or a control, which the bridge reads;
// what a client asks done to it goes back through the bridge's host.
struct AccessibleObject {
    AtspiBridge* Bridge = nullptr;
    const vcl::TControl* Control = nullptr;
};

// The objects the bridge shows: the application at the root path, and each control under a
// number of its own, given when a client first meets it and dropped when the control goes. The
// application's children are its shown forms; a control's are its child controls.
class ObjectTree {
public:
    static constexpr const char* Prefix = "/org/a11y/atspi/accessible";
    static constexpr const char* RootPath = "/org/a11y/atspi/accessible/root";

    ObjectTree(AtspiBridge& bridge, const BridgeHost& host);

    // The path of `control`, or the root path for null.
    std::string PathOf(const vcl::TControl* control);
    // The object at `path`, or null.
    AccessibleObject* Find(std::string_view path);
    void Forget(const vcl::TControl& control);

    static const vcl::TControl* ParentOf(const vcl::TControl* control);
    // The children of `control`, or the application's (its shown forms) for null.
    std::vector<const vcl::TControl*> ChildrenOf(const vcl::TControl* control) const;
    // The index of `control` among its parent's children, or -1.
    int IndexInParent(const vcl::TControl& control) const;

private:
    AccessibleObject root_;
    AtspiBridge& bridge_;
    const BridgeHost& host_;
    std::uint32_t nextId_ = 1;
    std::map<const vcl::TControl*, std::uint32_t> ids_;
    std::map<std::uint32_t, std::unique_ptr<AccessibleObject>> objects_;
};

} // namespace atspi
