#pragma once

#include "wsi/DescriptorWatch.h"
#include "wsi/WindowSystem.h"

#include <functional>
#include <vector>

namespace vcl {
class TControl;
class TForm;
} // namespace vcl

namespace atspi {

// What the bridge needs of the program it speaks for, given to it by the one that puts the
// program together: the forms to read (never to change), the loop it runs in, and the way back
// for what a client asks of a control. The bridge holds no control it could change.
class BridgeHost {
public:
    virtual ~BridgeHost() = default;

    // Every form, in the order they were made.
    virtual std::vector<const vcl::TForm*> Forms() const = 0;
    // The form on the screen whose window has the keyboard focus, or null.
    virtual const vcl::TForm* ActiveWindowForm() const = 0;

    // The clock the loop's deadlines are on.
    virtual const wsi::WindowSystem& Clock() const = 0;
    // Adds `watch` to the loop's one wait, or says it cannot.
    virtual bool AddWatch(wsi::DescriptorWatch& watch) = 0;
    virtual void RemoveWatch(wsi::DescriptorWatch& watch) = 0;
    // Runs `call` from the loop, as a dispatch of its own.
    virtual void Post(std::function<void()> call) = 0;
    // The answer to the last key the bridge kept waiting (vcl::KeyVerdict::Wait).
    virtual void KeyDecided(bool consumed) = 0;

    // Does action `index` of `control` as the user would; false when it cannot be done.
    virtual bool DoAction(const vcl::TControl& control, int index) = 0;
    // Gives `control` the keyboard focus within its form; false when it cannot take it.
    virtual bool GrabFocus(const vcl::TControl& control) = 0;
};

// The forms of `host` that are on the screen, as the application's accessible children.
std::vector<const vcl::TForm*> ShownForms(const BridgeHost& host);

} // namespace atspi
