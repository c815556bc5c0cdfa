/*
 * Serves the bridge's requests by handing most of them straight to the application, and turns
 * read-only control pointers back into changeable ones. Actions and focus requests go through
 * Find, which looks the control up among the application's present forms, so a control that has
 * gone makes the request fail with false. AtspiStarter ties it together: the starter it returns
 * builds a new host on each run and gives it to the bridge.
 */
#include "atspi/ApplicationHost.h"

#include "atspi/AtspiBridge.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"
#include "vcl/forms/TScreen.h"

namespace atspi {

std::vector<const vcl::TForm*> ApplicationHost::Forms() const {
    const std::vector<vcl::TForm*>& forms = application_.Forms();
    return {forms.begin(), forms.end()};
}

const vcl::TForm* ApplicationHost::ActiveWindowForm() const {
    const vcl::TForm* form = vcl::Screen().ActiveForm();
    // The screen's active form counts only while it is shown and its window is active; otherwise
    // the answer is null.
    return form != nullptr && form->IsShown() && form->IsActive() ? form : nullptr;
}

const wsi::WindowSystem& ApplicationHost::Clock() const {
    return application_.WindowSystem();
}

bool ApplicationHost::AddWatch(wsi::DescriptorWatch& watch) {
    return application_.AddWatch(watch);
}

void ApplicationHost::RemoveWatch(wsi::DescriptorWatch& watch) {
    application_.RemoveWatch(watch);
}

void ApplicationHost::Post(std::function<void()> call) {
    application_.Post(std::move(call));
}

void ApplicationHost::KeyDecided(bool consumed) {
    application_.KeyDecided(consumed);
}

bool ApplicationHost::DoAction(const vcl::TControl& control, int index) {
    vcl::TControl* own = Find(control);
    return own != nullptr && own->DoAccessibleAction(index);
}

bool ApplicationHost::GrabFocus(const vcl::TControl& control) {
    auto* own = dynamic_cast<vcl::TWinControl*>(Find(control));
    vcl::TForm* form = own != nullptr ? vcl::GetParentForm(*own) : nullptr;
    // The form itself is refused, since it cannot be its own active control, and so is anything
    // that is not a TWinControl.
    const bool can = form != nullptr && own != form && own->CanFocus();
    if (can)
        form->SetActiveControl(own);
    return can;
}

vcl::TControl* ApplicationHost::Find(const vcl::TControl& control) const {
    vcl::TControl* found = nullptr;
    for (vcl::TForm* form : application_.Forms()) {
        // Only addresses are compared; `control` itself is never read here.
        if (form == &control)
            return form;
        form->ForEachControl([&](vcl::TControl& c) {
            if (&c == &control)
                found = &c;
        });
        if (found != nullptr)
            return found;
    }
    return nullptr;
}

vcl::AccessibilityStarter AtspiStarter(std::string name, vcl::TApplication& application) {
    // The name is kept in the closure, but the application is held by reference and must outlive
    // the starter.
    return [name = std::move(name), &application]() -> std::unique_ptr<vcl::AccessibilityBridge> {
        return AtspiBridge::Start(name, std::make_unique<ApplicationHost>(application));
    };
}

} // namespace atspi
