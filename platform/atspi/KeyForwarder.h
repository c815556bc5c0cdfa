#pragma once

#include "atspi/SdBus.h"
#include "vcl/accessibility/AccessibilityBridge.h"
#include "wsi/Event.h"
#include "wsi/WindowSystem.h"

#include <functional>

namespace atspi {

// Keys for the registry's device event controller, where screen readers listen for them: each
// press and release is sent there (NotifyListenersSync) before the forms see it, and the loop
// holds it, and the input behind it, until the answer says whether a listener consumed it. A
// registry that has not answered within KeyDeadline lets that key pass, and then keys pass at
// once, one of them at a time still sent, until an answer comes again: a screen reader that
// hangs costs one KeyDeadline, not one per key.
class KeyForwarder {
public:
    static constexpr wsi::Millis KeyDeadline{400};

    // `decided` tells the application what became of a key that waited.
    KeyForwarder(const SdBus& sd, std::function<void(bool consumed)> decided);
    ~KeyForwarder();
    KeyForwarder(const KeyForwarder&) = delete;
    KeyForwarder& operator=(const KeyForwarder&) = delete;

    vcl::KeyVerdict Offer(sd_bus* bus, const wsi::Event& key);
    // The bus goes: a key waiting for its answer passes, and nothing more is heard.
    void Abandon();

private:
    sd_bus_message* NewNotification(sd_bus* bus, const wsi::Event& key) const;
    static int Answered(sd_bus_message* reply, void* forwarder, sd_bus_error* error);
    static int Probed(sd_bus_message* reply, void* forwarder, sd_bus_error* error);

    const SdBus& sd_;
    std::function<void(bool)> decided_;
    sd_bus_slot* waiting_ = nullptr; // the call for the key the loop holds
    sd_bus_slot* probe_ = nullptr;   // the call for a key sent while the registry was quiet
    bool quiet_ = false;
};

} // namespace atspi
