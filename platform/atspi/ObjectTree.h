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

// One object on the bus: the application (no control) or a control.
struct AccessibleObject {
    AtspiBridge* Bridge = nullptr;
    vcl::TControl* Control = nullptr;
};

// The objects the bridge shows: the application at the root path, and each control under a
// number of its own, given when a client first meets it and dropped when the control goes. The
// application's children are its shown forms; a control's are its child controls.
class ObjectTree {
public:
    static constexpr const char* Prefix = "/org/a11y/atspi/accessible";
    static constexpr const char* RootPath = "/org/a11y/atspi/accessible/root";

    explicit ObjectTree(AtspiBridge& bridge);

    // The path of `control`, or the root path for null.
    std::string PathOf(vcl::TControl* control);
    // The object at `path`, or null.
    AccessibleObject* Find(std::string_view path);
    void Forget(const vcl::TControl& control);

    static vcl::TControl* ParentOf(const vcl::TControl* control);
    static std::vector<vcl::TControl*> ChildrenOf(const vcl::TControl* control);
    // The index of `control` among its parent's children, or -1.
    static int IndexInParent(const vcl::TControl& control);

private:
    AccessibleObject root_;
    AtspiBridge& bridge_;
    std::uint32_t nextId_ = 1;
    std::map<const vcl::TControl*, std::uint32_t> ids_;
    std::map<std::uint32_t, std::unique_ptr<AccessibleObject>> objects_;
};

} // namespace atspi
