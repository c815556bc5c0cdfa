#pragma once

#include "atspi/BridgeHost.h"
#include "vcl/accessibility/AccessibilityBridge.h"

#include <string>

namespace vcl {
class TApplication;
}

namespace atspi {

// The component library's application as the bridge's host. Only here does the bridge's side
// reach controls it may change: an action or a focus a client asks for finds its control among
// the application's own forms.
class ApplicationHost final : public BridgeHost {
public:
    explicit ApplicationHost(vcl::TApplication& application) : application_(application) {}

    std::vector<const vcl::TForm*> Forms() const override;
    const vcl::TForm* ActiveWindowForm() const override;
    const wsi::WindowSystem& Clock() const override;
    bool AddWatch(wsi::DescriptorWatch& watch) override;
    void RemoveWatch(wsi::DescriptorWatch& watch) override;
    void Post(std::function<void()> call) override;
    void KeyDecided(bool consumed) override;
    bool DoAction(const vcl::TControl& control, int index) override;
    bool GrabFocus(const vcl::TControl& control) override;

private:
    // The application's own, changeable, `control`; null when it has gone.
    vcl::TControl* Find(const vcl::TControl& control) const;

    vcl::TApplication& application_;
};

// The starter the program gives the component library: a bridge for the executable `name`, with
// `application` as its host.
vcl::AccessibilityStarter AtspiStarter(std::string name, vcl::TApplication& application);

} // namespace atspi
