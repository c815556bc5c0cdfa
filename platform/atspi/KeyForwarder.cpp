/*
 * Sends keys to the registry and turns its answers into verdicts. After Offer returns Wait,
 * decided_ is called once, from Answered or from Abandon. A call that times out sets quiet_; Offer
 * then sends keys only as probes and lets them pass, until Probed hears a good answer. The slots
 * also tell whether a call is under way.
 */
#include "atspi/KeyForwarder.h"

#include "atspi/KeyText.h"

#include <cstdint>

namespace atspi {
namespace {

// The device event types of a key press and release.
constexpr std::uint32_t KeyPressed = 0;
constexpr std::uint32_t KeyReleased = 1;

} // namespace

KeyForwarder::KeyForwarder(const SdBus& sd, std::function<void(bool consumed)> decided)
    : sd_(sd), decided_(std::move(decided)) {}

KeyForwarder::~KeyForwarder() {
    // The pending calls carry this object as their context, so their slots must go first. A
    // waiting key makes this call decided_, so what that uses must still be alive.
    Abandon();
}

sd_bus_message* KeyForwarder::NewNotification(sd_bus* bus, const wsi::Event& key) const {
    sd_bus_message* call = nullptr;
    if (sd_.sd_bus_message_new_method_call(
            bus, &call, "org.a11y.atspi.Registry", "/org/a11y/atspi/registry/deviceeventcontroller",
            "org.a11y.atspi.DeviceEventController", "NotifyListenersSync") < 0)
        return nullptr;
    const wsi::KeyDetail& detail = key.Detail;
    const KeyText text = KeyTextOf(detail.Symbol);
    const std::uint32_t type = key.Type == wsi::Event::Kind::KeyDown ? KeyPressed : KeyReleased;
    // The registry reads the key code and the modifiers as 16-bit numbers, as toolkits send
    // them, whatever its introspection data says; it refuses the event in any other layout.
    if (sd_.sd_bus_message_append(call, "(uinnisb)", type, std::int32_t(detail.Symbol),
                                  std::int16_t(detail.Code), std::int16_t(detail.State),
                                  std::int32_t(detail.Time), text.Text.c_str(),
                                  int(text.IsCharacter)) < 0) {
        // The caller gets only null on failure, so the unfinished message is released here; on
        // success Offer owns it.
        sd_.sd_bus_message_unref(call);
        return nullptr;
    }
    return call;
}

vcl::KeyVerdict KeyForwarder::Offer(sd_bus* bus, const wsi::Event& key) {
    if (waiting_ != nullptr || (quiet_ && probe_ != nullptr))
        return vcl::KeyVerdict::Pass;
    sd_bus_message* call = NewNotification(bus, key);
    if (call == nullptr)
        return vcl::KeyVerdict::Pass;
    sd_bus_slot** slot = quiet_ ? &probe_ : &waiting_;
    // sd-bus takes the timeout in microseconds: 400 ms become 400000. When it runs out, the
    // callback gets a NoReply error.
    const int sent = sd_.sd_bus_call_async(bus, slot, call, quiet_ ? &Probed : &Answered, this,
                                           std::uint64_t(KeyDeadline) * 1000);
    // sd-bus holds its own reference to a message it has queued, so ours goes whether or not the
    // call was sent.
    sd_.sd_bus_message_unref(call);
    return sent >= 0 && !quiet_ ? vcl::KeyVerdict::Wait : vcl::KeyVerdict::Pass;
}

int KeyForwarder::Answered(sd_bus_message* reply, void* context, sd_bus_error*) {
    auto& forwarder = *static_cast<KeyForwarder*>(context);
    // The unref returns null, which clears waiting_ before decided_ runs, so that an Offer made
    // from there finds no key waiting.
    forwarder.waiting_ = forwarder.sd_.sd_bus_slot_unref(forwarder.waiting_);
    int consumed = 0;
    // An error leaves consumed at 0 and the key passes. Only NoReply makes the registry quiet;
    // other errors cost no full deadline.
    if (forwarder.sd_.sd_bus_message_is_method_error(reply, nullptr))
        forwarder.quiet_ = forwarder.sd_.sd_bus_message_is_method_error(
                               reply, "org.freedesktop.DBus.Error.NoReply") > 0;
    else if (forwarder.sd_.sd_bus_message_read(reply, "b", &consumed) < 0)
        consumed = 0;
    forwarder.decided_(consumed != 0);
    return 0;
}

int KeyForwarder::Probed(sd_bus_message* reply, void* context, sd_bus_error*) {
    auto& forwarder = *static_cast<KeyForwarder*>(context);
    forwarder.probe_ = forwarder.sd_.sd_bus_slot_unref(forwarder.probe_);
    // After an error of any kind quiet_ stays set, and the next key offered becomes a new probe.
    if (!forwarder.sd_.sd_bus_message_is_method_error(reply, nullptr))
        forwarder.quiet_ = false;
    return 0;
}

void KeyForwarder::Abandon() {
    // The probe's key has already passed, so nobody needs to be told.
    probe_ = sd_.sd_bus_slot_unref(probe_);
    if (waiting_ == nullptr)
        return;
    waiting_ = sd_.sd_bus_slot_unref(waiting_);
    decided_(false);
}

} // namespace atspi
