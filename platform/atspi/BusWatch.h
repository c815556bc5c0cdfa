#pragma once

#include "atspi/SdBus.h"
#include "wsi/DescriptorWatch.h"

#include <functional>

namespace wsi {
class WindowSystem;
}

namespace atspi {

// One bus connection as a watch of the window system's wait: its descriptor, the events and the
// timeout sd-bus asks for now, and sd-bus's processing when they come. A connection that fails
// is reported once through `lost`, which must stop watching it before the next wait.
class BusWatch final : public wsi::DescriptorWatch {
public:
    BusWatch(const SdBus& sd, sd_bus* bus, const wsi::WindowSystem& clock,
             std::function<void()> lost);

    int Descriptor() const override;
    short Events() const override;
    std::optional<wsi::Millis> Deadline() const override;
    void Ready(short readyEvents) override;

private:
    const SdBus& sd_;
    sd_bus* bus_;
    const wsi::WindowSystem& clock_;
    std::function<void()> lost_;
    bool failed_ = false;
};

} // namespace atspi
