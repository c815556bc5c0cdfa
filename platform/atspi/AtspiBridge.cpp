/*
 * Connects the program to the accessibility bus in steps, then answers clients and sends them
 * events. Start either goes straight to Connect with the address from the environment, or asks the
 * session bus, whose answer reaches Connect through AddressArrived; Greeted then calls Embed, and
 * Embedded stores the registry's desktop. Changes gather in the announcer until DispatchEnded
 * emits them, provided the bus is there, reads, and has given a unique name. Callbacks that run
 * inside a bus's own processing never close that bus directly: they post the closing to the loop.
 */
#include "atspi/AtspiBridge.h"

#include "atspi/Interfaces.h"
#include "vcl/Unicode.h"
#include "vcl/controls/TControl.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace atspi {
namespace {

constexpr const char* RegistryName = "org.a11y.atspi.Registry";
// A D-Bus object path may not be empty, so "no object" needs a path of its own.
constexpr const char* NullPath = "/org/a11y/atspi/null";

// sd-bus takes a call's timeout in microseconds.
std::uint64_t Microseconds(wsi::Millis duration) {
    // The connect deadline of 5000 ms becomes 5000000 here.
    return std::uint64_t(duration) * 1000;
}

// Whether a session bus may be there to ask, without asking: its address in the environment,
// or its socket where sd-bus looks by default.
bool SessionBusMayExist() {
    // Being set is enough; the address is not looked at.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr)
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code error;
    // With XDG_RUNTIME_DIR at /run/user/1000 this looks for /run/user/1000/bus. The error_code
    // overload makes a failed look count as false instead of throwing.
    return runtime != nullptr &&
           std::filesystem::exists(std::filesystem::path(runtime) / "bus", error);
}

// sd-bus asks this for each path under the tree's prefix. 0 says that the path has no such
// interface; 1 hands `found` to the interface's handlers as their userdata.
int FindObject(sd_bus*, const char* path, const char* interface, void* bridge, void** found,
               sd_bus_error*) {
    AccessibleObject* object = static_cast<AtspiBridge*>(bridge)->Objects().Find(path);
    if (object == nullptr || !Supports(*object, interface))
        return 0;
    *found = object;
    return 1;
}

// The detail, the two figures and the value of one event signal ("siiva{sv}").
struct Signal {
    const char* Interface;
    const char* Member;
    std::string Detail;
    int Detail1 = 0;
    int Detail2 = 0;
};

// Chooses the signal's name and leading figures; Emit adds the value. Text inserted at offset 3
// with length 2 gives TextChanged, "insert", 3, 2, and a state switched off gives StateChanged
// with the state's name, 0, 0.
Signal SignalOf(const AccessibleEvent& event) {
    using Kind = AccessibleEvent::Kind;
    switch (event.Type) {
    case Kind::TextInserted:
        return {"org.a11y.atspi.Event.Object", "TextChanged", "insert", event.Offset, event.Length};
    case Kind::TextRemoved:
        return {"org.a11y.atspi.Event.Object", "TextChanged", "delete", event.Offset, event.Length};
    case Kind::CaretMoved:
        return {"org.a11y.atspi.Event.Object", "TextCaretMoved", "", event.Offset, 0};
    case Kind::BoundsChanged:
        return {"org.a11y.atspi.Event.Object", "BoundsChanged", "", 0, 0};
    case Kind::StateChanged:
        return {"org.a11y.atspi.Event.Object", "StateChanged", event.State, event.On ? 1 : 0, 0};
    case Kind::Focused:
        return {"org.a11y.atspi.Event.Focus", "Focus", "", 0, 0};
    case Kind::Activated:
        return {"org.a11y.atspi.Event.Window", "Activate", "", 0, 0};
    case Kind::Deactivated:
        return {"org.a11y.atspi.Event.Window", "Deactivate", "", 0, 0};
    case Kind::ChildAdded:
        return {"org.a11y.atspi.Event.Object", "ChildrenChanged", "add", event.Offset, 0};
    case Kind::ChildRemoved:
        return {"org.a11y.atspi.Event.Object", "ChildrenChanged", "remove", event.Offset, 0};
    case Kind::NameChanged:
        return {"org.a11y.atspi.Event.Object", "PropertyChange", "accessible-name", 0, 0};
    case Kind::DescriptionChanged:
        return {"org.a11y.atspi.Event.Object", "PropertyChange", "accessible-description", 0, 0};
    }
    // Reached only by a value that has no case above.
    return {"org.a11y.atspi.Event.Object", "PropertyChange", "", 0, 0};
}

} // namespace

// An empty address counts as none. The cheap look for a session bus comes before sd-bus is loaded,
// so a program without a desktop does not pay for loading it.
std::unique_ptr<AtspiBridge> AtspiBridge::Start(std::string name,
                                                std::unique_ptr<BridgeHost> host) {
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    if ((address == nullptr || *address == '\0') && !SessionBusMayExist())
        return nullptr;
    std::unique_ptr<SdBus> sd = SdBus::Load();
    if (!sd)
        return nullptr;
    std::unique_ptr<AtspiBridge> bridge(
        new AtspiBridge(std::move(sd), std::move(host), std::move(name)));
    const bool started =
        address != nullptr && *address != '\0' ? bridge->Connect(address) : bridge->AskSessionBus();
    // A bridge that could not begin is destroyed here, and its destructor closes whatever was
    // already open; the steps need not clean up for this case.
    return started ? std::move(bridge) : nullptr;
}

// Both bus closers keep a raw pointer to the SdBus, so `sd_` must stay declared before the buses:
// it is then made first and destroyed last.
AtspiBridge::AtspiBridge(std::unique_ptr<SdBus> sd, std::unique_ptr<BridgeHost> host,
                         std::string name)
    : sd_(std::move(sd)), host_(std::move(host)), name_(std::move(name)),
      sessionBus_(nullptr, BusCloser{sd_.get()}), bus_(nullptr, BusCloser{sd_.get()}),
      objects_(*this, *host_), keys_(*sd_, [this](bool consumed) { host_->KeyDecided(consumed); }),
      announcer_(*host_) {}

// Closing here takes the watches out of the host's loop while the host still exists.
AtspiBridge::~AtspiBridge() {
    CloseSession();
    CloseAccessibilityBus();
}

// `watch` must be one of the two members, not a local: the callback keeps a reference to it and
// tells by its address which connection ended.
bool AtspiBridge::Watch(const Bus& bus, std::unique_ptr<BusWatch>& watch) {
    const wsi::WindowSystem& clock = host_->Clock();
    watch = std::make_unique<BusWatch>(
        *sd_, bus.get(), clock,
        [this, &watch] {
            // Closing destroys the watch whose callback is running, so it waits for a dispatch of
            // its own.
            Post([this, &watch] {
                if (&watch == &sessionBusWatch_)
                    CloseSession();
                else
                    CloseAccessibilityBus();
            });
        },
        [this] { return actionsWaiting_ < ActionsBound; });
    // Embedded lifts this for the accessibility bus. The session bus needs no lifting, as it is
    // closed once the address has been answered.
    watch->GiveUpAt(clock.Now() + ConnectDeadline);
    if (host_->AddWatch(*watch))
        return true;
    // The loop never took the watch, so there is nothing to remove from it.
    watch.reset();
    return false;
}

void AtspiBridge::Unwatch(std::unique_ptr<BusWatch>& watch) {
    // Out of the loop first, so that the loop is not left with a destroyed watch.
    if (watch)
        host_->RemoveWatch(*watch);
    watch.reset();
}

bool AtspiBridge::AskSessionBus() {
    sd_bus* sessionBus = nullptr;
    if (sd_->sd_bus_open_user(&sessionBus) < 0)
        return false;
    sessionBus_.reset(sessionBus);
    if (!Watch(sessionBus_, sessionBusWatch_))
        return false;
    sd_bus_message* call = nullptr;
    if (sd_->sd_bus_message_new_method_call(sessionBus, &call, "org.a11y.Bus", "/org/a11y/bus",
                                            "org.a11y.Bus", "GetAddress") < 0)
        return false;
    // No accessibility bus is started for the program: one is there when assistive technology
    // or the desktop wants it.
    sd_->sd_bus_message_set_auto_start(call, 0);
    const int sent = sd_->sd_bus_call_async(sessionBus, nullptr, call, &AddressArrived, this,
                                            Microseconds(ConnectDeadline));
    // Drops only this function's reference; sd-bus holds its own while the call is under way.
    sd_->sd_bus_message_unref(call);
    return sent >= 0;
}

// Runs for an answer, an error or a timeout alike. Without a usable address the bridge simply
// stays without an accessibility bus, and MaySignal keeps it silent.
int AtspiBridge::AddressArrived(sd_bus_message* reply, void* context, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(context);
    const char* address = nullptr;
    if (!bridge.sd_->sd_bus_message_is_method_error(reply, nullptr) &&
        bridge.sd_->sd_bus_message_read(reply, "s", &address) >= 0 && address != nullptr &&
        *address != '\0')
        bridge.Connect(address);
    // The session bus has served its purpose whatever came back. It is closed later because this
    // callback is running inside its processing.
    bridge.Post([&bridge] { bridge.CloseSession(); });
    return 0;
}

bool AtspiBridge::Connect(const char* address) {
    sd_bus* bus = nullptr;
    if (sd_->sd_bus_new(&bus) < 0)
        return false;
    // Owned from here on, so each failure below can be undone by CloseAccessibilityBus. The
    // address, client mode, Connected signal and filter all come before the start, or the greeting
    // could be missed.
    bus_.reset(bus);
    // The registry is told of the application once the bus has answered Hello, which sd-bus
    // says with a local Connected signal; waiting for it in sd-bus would block.
    if (sd_->sd_bus_set_address(bus, address) < 0 || sd_->sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_->sd_bus_set_connected_signal(bus, 1) < 0 ||
        sd_->sd_bus_add_filter(bus, nullptr, &Greeted, this) < 0 || sd_->sd_bus_start(bus) < 0 ||
        !Watch(bus_, busWatch_) || !Register()) {
        CloseAccessibilityBus();
        return false;
    }
    return true;
}

bool AtspiBridge::Register() {
    // Each interface is registered once for the whole tree, not once per control; FindObject
    // settles for each call whether the control at that path supports it.
    for (const Interface& interface : Interfaces())
        if (sd_->sd_bus_add_fallback_vtable(bus_.get(), nullptr, ObjectTree::Prefix, interface.Name,
                                            interface.Table, &FindObject, this) < 0)
            return false;
    // The cache has one fixed path, and its handlers get the SdBus as userdata, not an object or
    // the bridge.
    return sd_->sd_bus_add_object_vtable(bus_.get(), nullptr, CachePath, "org.a11y.atspi.Cache",
                                         CacheTable, sd_.get()) >= 0;
}

// As a filter this sees each incoming message and acts only on the local Connected signal.
// Returning 0 lets the message go on to its other handlers.
int AtspiBridge::Greeted(sd_bus_message* message, void* context, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(context);
    if (bridge.sd_->sd_bus_message_is_signal(message, "org.freedesktop.DBus.Local", "Connected") >
            0 &&
        !bridge.Embed())
        bridge.Post([&bridge] { bridge.CloseAccessibilityBus(); });
    return 0;
}

bool AtspiBridge::Embed() {
    // Greeted, the bus has given the unique name already.
    const char* unique = nullptr;
    if (sd_->sd_bus_get_unique_name(bus_.get(), &unique) < 0 || unique == nullptr)
        return false;
    uniqueName_ = unique;
    sd_bus_message* call = nullptr;
    if (sd_->sd_bus_message_new_method_call(bus_.get(), &call, RegistryName, ObjectTree::RootPath,
                                            "org.a11y.atspi.Socket", "Embed") < 0)
        return false;
    // The result is carried along instead of returned at once, so the message is released on
    // failure too.
    int result = sd_->sd_bus_message_append(call, "(so)", unique, ObjectTree::RootPath);
    if (result >= 0)
        result = sd_->sd_bus_call_async(bus_.get(), nullptr, call, &Embedded, this,
                                        Microseconds(ConnectDeadline));
    sd_->sd_bus_message_unref(call);
    return result >= 0;
}

int AtspiBridge::Embedded(sd_bus_message* reply, void* context, sd_bus_error*) {
    auto& bridge = *static_cast<AtspiBridge*>(context);
    // Any answer ends the wait, even an error. After an error the bus stays open, but with no
    // desktop name keys pass by and the root's parent is the null reference.
    if (bridge.busWatch_)
        bridge.busWatch_->GiveUpAt(std::nullopt);
    const char* name = nullptr;
    const char* path = nullptr;
    if (!bridge.sd_->sd_bus_message_is_method_error(reply, nullptr) &&
        bridge.sd_->sd_bus_message_read(reply, "(so)", &name, &path) >= 0) {
        // Copied, because the strings belong to the reply and go with it.
        bridge.desktopName_ = name;
        bridge.desktopPath_ = path;
        // A reader follows only the application whose window it has seen activated; the window
        // was activated before the registry knew of the application.
        bridge.announcer_.RetellFocus();
        // Sends the retold window and focus now, along with any change already gathered.
        bridge.DispatchEnded();
    }
    return 0;
}

void AtspiBridge::CloseSession() {
    // The watch goes before the bus, whose raw pointer it was given. With nothing open both steps
    // do nothing, so closing twice does no harm.
    Unwatch(sessionBusWatch_);
    sessionBus_.reset();
}

void AtspiBridge::CloseAccessibilityBus() {
    // The forwarder was handed this bus in OfferKey, so it lets go before the bus is closed.
    keys_.Abandon();
    Unwatch(busWatch_);
    bus_.reset();
}

void AtspiBridge::Post(std::function<void()> call) {
    host_->Post(std::move(call));
}

void AtspiBridge::PostAction(std::function<void()> action) {
    ++actionsWaiting_;
    Post([this, action = std::move(action)] {
        // Counted down before the action runs, so the running one no longer counts: with 16
        // waiting the bus is unread, and as the first starts 15 remain and reading may resume.
        --actionsWaiting_;
        action();
    });
}

bool AtspiBridge::MaySignal() const {
    return bus_ && busWatch_ && !busWatch_->Backlogged();
}

void AtspiBridge::Changed(const vcl::TControl& control, vcl::AccessibleChange change) {
    // Dropped whatever the kind of change, so that no text cached before it is served afterwards.
    texts_.Forget(control);
    announcer_.Note(control, change);
}

void AtspiBridge::Destroyed(const vcl::TControl& control) {
    texts_.Forget(control);
    announcer_.Forget(control);
    // The erase comes first in the condition, so the form leaves the set even when no signal can
    // be sent. Forms never announced as added are not announced as removed here.
    if (announcedForms_.erase(&control) > 0 && MaySignal()) {
        // The form leaves the application: said now, while its path is still known.
        sd_bus_message* signal = nullptr;
        const std::string path = objects_.PathOf(&control);
        if (sd_->sd_bus_message_new_signal(bus_.get(), &signal, ObjectTree::RootPath,
                                           "org.a11y.atspi.Event.Object", "ChildrenChanged") >= 0) {
            sd_->sd_bus_message_append(signal, "siiv", "remove", 0, 0, "(so)", uniqueName_.c_str(),
                                       path.c_str());
            // An empty dictionary, the last part of the "siiva{sv}" body.
            sd_->sd_bus_message_append(signal, "a{sv}", 0);
            sd_->sd_bus_send(bus_.get(), signal, nullptr);
            sd_->sd_bus_message_unref(signal);
        }
    }
    // A control that leaves its parent is told gone at the end of the dispatch, by the path it had.
    if (control.Parent() != nullptr)
        left_[&control] = objects_.PathOf(&control);
    // Last, because the paths taken above depend on the tree still knowing the control.
    objects_.Forget(control);
}

vcl::KeyVerdict AtspiBridge::OfferKey(const wsi::Event& key) {
    // Keys go to the registry the application is embedded with.
    if (!MaySignal() || desktopName_.empty())
        return vcl::KeyVerdict::Pass;
    return keys_.Offer(bus_.get(), key);
}

void AtspiBridge::DispatchEnded() {
    // While the bus does not read, events are dropped: what a reader missed it asks for anew.
    for (const AccessibleEvent& event : announcer_.Collect())
        if (MaySignal() && !uniqueName_.empty())
            Emit(event);
    // Only after the events are out, since ChildPath needs the entries. A later control may get
    // the same address and must not inherit an old path.
    left_.clear();
}

std::string AtspiBridge::ChildPath(const vcl::TControl* child) {
    // Looked up here first: the tree has already been told to forget a destroyed child.
    const auto left = left_.find(child);
    return left != left_.end() ? left->second : objects_.PathOf(child);
}

// Writes the body in three parts: the detail with two figures, a variant whose type depends on the
// kind, and an empty dictionary. A null source stands for the application object.
void AtspiBridge::Emit(const AccessibleEvent& event) {
    using Kind = AccessibleEvent::Kind;
    const Signal signal = SignalOf(event);
    const std::string path = objects_.PathOf(event.Source);
    sd_bus_message* message = nullptr;
    if (sd_->sd_bus_message_new_signal(bus_.get(), &message, path.c_str(), signal.Interface,
                                       signal.Member) < 0)
        return;
    int result = sd_->sd_bus_message_append(message, "sii", signal.Detail.c_str(), signal.Detail1,
                                            signal.Detail2);
    if (event.Type == Kind::TextInserted || event.Type == Kind::TextRemoved ||
        event.Type == Kind::NameChanged || event.Type == Kind::DescriptionChanged) {
        result =
            sd_->sd_bus_message_append(message, "v", "s", vcl::Utf32ToUtf8(event.Text).c_str());
    } else if (event.Type == Kind::BoundsChanged) {
        const gdi::RECT& r = event.Bounds;
        // Sent as position and size, not as two corners.
        result = sd_->sd_bus_message_append(message, "v", "(iiii)", r.left, r.top, r.Width(),
                                            r.Height());
    } else if (event.Type == Kind::ChildAdded || event.Type == Kind::ChildRemoved) {
        // Remembers forms announced under the application, so that Destroyed can report their
        // going.
        if (event.Type == Kind::ChildAdded && event.Source == nullptr)
            announcedForms_.insert(event.Child);
        const std::string child = ChildPath(event.Child);
        result =
            sd_->sd_bus_message_append(message, "v", "(so)", uniqueName_.c_str(), child.c_str());
    } else if (event.Type == Kind::Activated || event.Type == Kind::Deactivated) {
        // Window events need a source, which is read here; the title is the one the form has at
        // sending, not one stored in the event.
        const vcl::TControl& form = *event.Source;
        result = sd_->sd_bus_message_append(message, "v", "s",
                                            vcl::Utf16ToUtf8(form.Describe().Name).c_str());
    } else {
        // Caret, state and focus events carry no value of their own, but the signature still
        // requires a variant.
        result = sd_->sd_bus_message_append(message, "v", "i", 0);
    }
    // Only a complete message is sent; the reference is released either way.
    if (result >= 0 && sd_->sd_bus_message_append(message, "a{sv}", 0) >= 0)
        sd_->sd_bus_send(bus_.get(), message, nullptr);
    sd_->sd_bus_message_unref(message);
}

int AtspiBridge::AppendReference(sd_bus_message* message, const vcl::TControl* control) {
    const std::string path = objects_.PathOf(control);
    return sd_->sd_bus_message_append(message, "(so)", uniqueName_.c_str(), path.c_str());
}

int AtspiBridge::AppendParentOfRoot(sd_bus_message* message) {
    // Until the registry has answered Embed there is no desktop to name.
    if (desktopName_.empty())
        return AppendNullReference(message, *sd_);
    return sd_->sd_bus_message_append(message, "(so)", desktopName_.c_str(), desktopPath_.c_str());
}

int AtspiBridge::AppendNullReference(sd_bus_message* message, const SdBus& sd) {
    return sd.sd_bus_message_append(message, "(so)", "", NullPath);
}

} // namespace atspi
