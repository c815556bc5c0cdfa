#pragma once

#include "atspi/SdBus.h"
#include "wsi/DescriptorWatch.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace wsi {
class WindowSystem;
}

namespace atspi {

// One bus connection as a watch of the window system's wait: its descriptor, the events and the
// timeout sd-bus asks for now, and sd-bus's processing when they come. A connection that fails,
// or is not settled by the time given to GiveUpAt, is reported once through `lost`, which must
// stop watching it before the next wait.
//
// The bus gets a bounded share of each loop turn: at most Share messages are handled per
// service, then the loop's input, paints and timers have their turn before the next. Reading
// also stops while `mayRead` says no (the program has not yet done what earlier calls asked)
// and while OutgoingBound messages wait to be sent (the peer does not read its replies); then
// further calls wait in the socket.
class BusWatch final : public wsi::DescriptorWatch {
public:
    static constexpr int Share = 64;
    static constexpr std::uint64_t OutgoingBound = 256;

    BusWatch(const SdBus& sd, sd_bus* bus, const wsi::WindowSystem& clock,
             std::function<void()> lost, std::function<bool()> mayRead);

    // The connection is taken as lost when `when` comes before GiveUpAt(nullopt).
    void GiveUpAt(std::optional<wsi::Millis> when) { giveUpAt_ = when; }
    // Whether the messages waiting to be sent have reached the bound.
    bool Backlogged() const;

    int Descriptor() const override;
    short Events() const override;
    std::optional<wsi::Millis> Deadline() const override;
    void Ready(short readyEvents) override;

private:
    bool Reading() const { return mayRead_() && !Backlogged(); }
    std::optional<wsi::Millis> BusDeadline() const;
    void Fail();

    const SdBus& sd_;
    sd_bus* bus_;
    const wsi::WindowSystem& clock_;
    std::function<void()> lost_;
    std::function<bool()> mayRead_;
    std::optional<wsi::Millis> giveUpAt_;
    // The last service ended with its share spent, so more may wait in sd-bus's own queue.
    bool more_ = false;
    bool failed_ = false;
};

} // namespace atspi
