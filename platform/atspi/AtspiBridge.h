#pragma once

#include "atspi/Announcer.h"
#include "atspi/BridgeHost.h"
#include "atspi/BusWatch.h"
#include "atspi/KeyForwarder.h"
#include "atspi/ObjectTree.h"
#include "atspi/SdBus.h"
#include "atspi/TextCache.h"
#include "vcl/accessibility/AccessibilityBridge.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace atspi {

// The component library on the desktop's accessibility bus (AT-SPI 2 over D-Bus, through
// sd-bus): the application object with its forms and their controls, the interfaces screen
// readers and magnifiers read (Accessible, Component, Action, Text, Application) and the events
// they follow. Connecting never blocks the loop: the session bus is asked for the accessibility
// bus's address without starting it, the accessibility bus greets the program (Hello) and the
// registry is told of the application (Embed), each step a message whose answer comes through the
// loop's one wait. A connection that is not through all of them within ConnectDeadline, a bus
// that is not there, or one that goes, ends accessibility without a word.
class AtspiBridge final : public vcl::AccessibilityBridge {
public:
    static constexpr wsi::Millis ConnectDeadline{5000};
    // Actions asked for over the bus and not yet done; while this many wait, calls wait unread.
    static constexpr int ActionsBound = 16;

    // Begins connecting for the application called `name`, which `host` gives the bridge; null
    // where there is no session bus and no accessibility bus address in the environment, or no
    // sd-bus.
    static std::unique_ptr<AtspiBridge> Start(std::string name, std::unique_ptr<BridgeHost> host);
    ~AtspiBridge() override;
    AtspiBridge(const AtspiBridge&) = delete;
    AtspiBridge& operator=(const AtspiBridge&) = delete;

    void Changed(const vcl::TControl& control, vcl::AccessibleChange change) override;
    void FocusMoved() override { announcer_.NoteFocus(); }
    void Destroyed(const vcl::TControl& control) override;
    void DispatchEnded() override;
    vcl::KeyVerdict OfferKey(const wsi::Event& key) override;

    // For the interfaces.
    const SdBus& Sd() const { return *sd_; }
    BridgeHost& Host() { return *host_; }
    ObjectTree& Objects() { return objects_; }
    TextCache& Texts() { return texts_; }
    const std::string& Name() const { return name_; }
    std::int32_t Id() const { return id_; }
    void SetId(std::int32_t id) { id_ = id; }
    // Appends the reference "(so)" of `control` (null: the application), of the application's
    // parent (the registry's desktop), or of no object.
    int AppendReference(sd_bus_message* message, const vcl::TControl* control);
    int AppendParentOfRoot(sd_bus_message* message);
    static int AppendNullReference(sd_bus_message* message, const SdBus& sd);
    // Runs `call` from the loop, as a dispatch of its own.
    void Post(std::function<void()> call);
    // The same for an action a client asked for; while ActionsBound of them wait, the bus is
    // not read.
    void PostAction(std::function<void()> action);

private:
    struct BusCloser {
        const SdBus* Sd;
        // Without flushing: a peer that does not read must not hold the program. What the
        // socket took before is delivered all the same.
        void operator()(sd_bus* bus) const { Sd->sd_bus_close_unref(bus); }
    };
    using Bus = std::unique_ptr<sd_bus, BusCloser>;

    AtspiBridge(std::unique_ptr<SdBus> sd, std::unique_ptr<BridgeHost> host, std::string name);
    bool AskSessionBus();
    bool Connect(const char* address);
    bool Watch(const Bus& bus, std::unique_ptr<BusWatch>& watch);
    void Unwatch(std::unique_ptr<BusWatch>& watch);
    bool Register();
    bool Embed();
    void CloseSession();
    void CloseAccessibilityBus();
    // Whether a signal may be queued: the bus is there and reads what it is sent.
    bool MaySignal() const;
    void Emit(const AccessibleEvent& event);
    // The path of `child` in a children-changed event, destroyed since or not: only its address
    // is used.
    std::string ChildPath(const vcl::TControl* child);

    static int AddressArrived(sd_bus_message* reply, void* bridge, sd_bus_error* error);
    static int Greeted(sd_bus_message* message, void* bridge, sd_bus_error* error);
    static int Embedded(sd_bus_message* reply, void* bridge, sd_bus_error* error);

    std::unique_ptr<SdBus> sd_;
    std::unique_ptr<BridgeHost> host_;
    std::string name_;
    std::int32_t id_ = 0;
    Bus sessionBus_;
    std::unique_ptr<BusWatch> sessionBusWatch_;
    Bus bus_;
    std::unique_ptr<BusWatch> busWatch_;
    std::string uniqueName_;
    std::string desktopName_;
    std::string desktopPath_;
    ObjectTree objects_;
    TextCache texts_;
    KeyForwarder keys_;
    int actionsWaiting_ = 0;
    Announcer announcer_;
    std::set<const vcl::TControl*> announcedForms_;
    // The paths of controls destroyed in this dispatch while in a parent; only their addresses
    // are left to compare.
    std::map<const vcl::TControl*, std::string> left_;
};

} // namespace atspi
