// org.a11y.atspi.Accessible: what every object is, its place in the tree and its states.
#include "atspi/Interfaces.h"
#include "atspi/MethodReply.h"
#include "vcl/controls/TControl.h"

#include <array>
#include <cstdint>

namespace atspi {
namespace {

using vcl::AccessibleRole;
using vcl::AccessibleState;

// AT-SPI's role numbers and names.
struct RoleEntry {
    // Sent by GetRole as an unsigned 32-bit value, which is why the type is fixed.
    std::uint32_t Number;
    // Points at a string literal, so it stays valid after the entry itself is gone.
    const char* Name;
};

// Number and name are chosen together, so GetRole and GetRoleName cannot disagree about an object.
// An object without a control stands for the application.
RoleEntry RoleOf(const AccessibleObject& object) {
    if (object.Control == nullptr)
        return {75, "application"};
    switch (object.Control->Describe().Role) {
    case AccessibleRole::Frame:
        return {23, "frame"};
    case AccessibleRole::Dialog:
        return {16, "dialog"};
    case AccessibleRole::Alert:
        return {2, "alert"};
    case AccessibleRole::PushButton:
        return {43, "push button"};
    case AccessibleRole::Panel:
        return {39, "panel"};
    case AccessibleRole::Label:
        return {29, "label"};
    case AccessibleRole::Image:
        return {27, "image"};
    case AccessibleRole::Text:
        return {61, "text"};
    }
    // Reached by a role that has no case above. The switch has no default, so compilers that check
    // enum switches can point out a role added later.
    return {39, "panel"};
}

// AT-SPI's state numbers, as bits of two 32-bit words.
std::array<std::uint32_t, 2> StateWords(const AccessibleObject& object) {
    // Starts with no bit set, and the application is answered that way: it has no control to take
    // states from.
    std::array<std::uint32_t, 2> words{};
    if (object.Control == nullptr)
        return words;
    // Pairs the toolkit's states with bit positions counted across both words. A state missing
    // here is never reported to the bus.
    static constexpr std::pair<AccessibleState, unsigned> numbers[] = {
        {AccessibleState::Active, 1},     {AccessibleState::Enabled, 8},
        {AccessibleState::Focusable, 11}, {AccessibleState::Focused, 12},
        {AccessibleState::Modal, 16},     {AccessibleState::MultiLine, 17},
        {AccessibleState::Resizable, 21}, {AccessibleState::Sensitive, 24},
        {AccessibleState::Showing, 25},   {AccessibleState::SingleLine, 26},
        {AccessibleState::Visible, 30},   {AccessibleState::ReadOnly, 43},
    };
    const vcl::AccessibleStates states = object.Control->Describe().States;
    for (const auto& [state, number] : numbers)
        if (states.Has(state))
            words[number / 32] |= std::uint32_t(1) << (number % 32);
    // ReadOnly, number 43, lands in words[1] as bit 11 (43 - 32), or 0x800; Enabled, number 8,
    // lands in words[0] as 0x100.
    return words;
}

// The application has no control to describe, so its name comes from the bridge.
std::string NameOf(const AccessibleObject& object) {
    if (object.Control == nullptr)
        return object.Bridge->Name();
    return vcl::Utf16ToUtf8(object.Control->Describe().Name);
}

int GetName(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
            sd_bus_error*) {
    // The temporary string lives until the end of this statement, so the pointer is valid for the
    // whole call.
    return SdOf(userdata).sd_bus_message_append(reply, "s", NameOf(ObjectOf(userdata)).c_str());
}

int GetDescription(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* userdata, sd_bus_error*) {
    const AccessibleObject& object = ObjectOf(userdata);
    // The application has no description and answers with an empty string.
    const std::string description =
        object.Control != nullptr ? vcl::Utf16ToUtf8(object.Control->Describe().Description) : "";
    return SdOf(userdata).sd_bus_message_append(reply, "s", description.c_str());
}

int GetParent(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply, void* userdata,
              sd_bus_error*) {
    const AccessibleObject& object = ObjectOf(userdata);
    // The application is the root of this program's own tree, so ParentOf has nothing to look up
    // and the bridge writes the reference itself.
    if (object.Control == nullptr)
        return object.Bridge->AppendParentOfRoot(reply);
    return object.Bridge->AppendReference(reply, ObjectTree::ParentOf(object.Control));
}

int GetChildCount(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                  void* userdata, sd_bus_error*) {
    const AccessibleObject& object = ObjectOf(userdata);
    // A null control asks for the application's children. The cast matters because the value goes
    // through a variadic call, where "i" reads exactly 32 bits and a size_t would not match.
    const auto count = std::int32_t(object.Bridge->Objects().ChildrenOf(object.Control).size());
    return SdOf(userdata).sd_bus_message_append(reply, "i", count);
}

// Shared by the Locale and AccessibleId properties, which exist for each object but carry no
// value.
int GetEmptyString(sd_bus*, const char*, const char*, const char*, sd_bus_message* reply,
                   void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_message_append(reply, "s", "");
}

// The child list is fetched anew on each call, so an index a client got earlier may meanwhile name
// another child or none.
int GetChildAtIndex(sd_bus_message* call, void* userdata, sd_bus_error* error) {
    const SdBus& sd = SdOf(userdata);
    AccessibleObject& object = ObjectOf(userdata);
    std::int32_t index = 0;
    // A negative result is sd-bus's error code; passing it on makes sd-bus answer the call with an
    // error.
    if (const int read = sd.sd_bus_message_read(call, "i", &index); read < 0)
        return read;
    const std::vector<const vcl::TControl*> children =
        object.Bridge->Objects().ChildrenOf(object.Control);
    // The negative test comes first, so the later cast to size_t cannot turn -1 into a huge index.
    // With three children 0 to 2 pass and 3 is refused; with none, every index is. Setting the
    // error also gives the negative result that sd-bus expects from a failed handler.
    if (index < 0 || index >= std::int32_t(children.size()))
        return sd.sd_bus_error_set(error, "org.freedesktop.DBus.Error.InvalidArgs",
                                   "no child at that index");
    const vcl::TControl* child = children[std::size_t(index)];
    return SendReply(sd, call, [&](sd_bus_message* reply) {
        return object.Bridge->AppendReference(reply, child);
    });
}

// Uses the same ChildrenOf list as ChildCount and GetChildAtIndex, so positions agree between the
// three as long as the tree does not change.
int GetChildren(sd_bus_message* call, void* userdata, sd_bus_error*) {
    AtspiBridge* bridge = ObjectOf(userdata).Bridge;
    return SendArrayReply(SdOf(userdata), call, "(so)",
                          bridge->Objects().ChildrenOf(ObjectOf(userdata).Control),
                          [bridge](sd_bus_message* reply, const vcl::TControl* child) {
                              return bridge->AppendReference(reply, child);
                          });
}

int GetIndexInParent(sd_bus_message* call, void* userdata, sd_bus_error*) {
    const AccessibleObject& object = ObjectOf(userdata);
    // The application has no parent in this tree and answers -1.
    const std::int32_t index =
        object.Control != nullptr ? object.Bridge->Objects().IndexInParent(*object.Control) : -1;
    return SdOf(userdata).sd_bus_reply_method_return(call, "i", index);
}

int GetRelationSet(sd_bus_message* call, void* userdata, sd_bus_error*) {
    // For an array sd-bus expects the element count first and then the elements; 0 sends an empty
    // array and needs no further arguments.
    return SdOf(userdata).sd_bus_reply_method_return(call, "a(ua(so))", 0);
}

int GetRole(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "u", RoleOf(ObjectOf(userdata)).Number);
}

// Also serves GetLocalizedRoleName, so that one answers with the same untranslated English name.
int GetRoleName(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "s", RoleOf(ObjectOf(userdata)).Name);
}

int GetState(sd_bus_message* call, void* userdata, sd_bus_error*) {
    const std::array<std::uint32_t, 2> words = StateWords(ObjectOf(userdata));
    // The 2 is the array's element count, not a state. The low word has to go first, since state
    // numbers 0 to 31 are looked up in it.
    return SdOf(userdata).sd_bus_reply_method_return(call, "au", 2, words[0], words[1]);
}

int GetAttributes(sd_bus_message* call, void* userdata, sd_bus_error*) {
    return SdOf(userdata).sd_bus_reply_method_return(call, "a{ss}", 0);
}

int GetApplication(sd_bus_message* call, void* userdata, sd_bus_error*) {
    AtspiBridge* bridge = ObjectOf(userdata).Bridge;
    return SendReply(SdOf(userdata), call, [bridge](sd_bus_message* reply) {
        // A null control makes the reference name the application itself.
        return bridge->AppendReference(reply, nullptr);
    });
}

int GetInterfaces(sd_bus_message* call, void* userdata, sd_bus_error*) {
    const SdBus& sd = SdOf(userdata);
    return SendArrayReply(sd, call, "s", InterfacesOf(ObjectOf(userdata)),
                          [&sd](sd_bus_message* reply, const std::string& name) {
                              return sd.sd_bus_message_append(reply, "s", name.c_str());
                          });
}

} // namespace

// The signatures have to match what each handler reads and appends, since sd-bus checks messages
// against them at run time and the compiler does not. The first 0 of a property is an offset added
// to userdata; it has to stay 0 because the getters take userdata as the object itself.
const sd_bus_vtable AccessibleTable[] = {
    TableStart(),
    SD_BUS_PROPERTY("Name", "s", GetName, 0, 0),
    SD_BUS_PROPERTY("Description", "s", GetDescription, 0, 0),
    SD_BUS_PROPERTY("Parent", "(so)", GetParent, 0, 0),
    SD_BUS_PROPERTY("ChildCount", "i", GetChildCount, 0, 0),
    SD_BUS_PROPERTY("Locale", "s", GetEmptyString, 0, 0),
    SD_BUS_PROPERTY("AccessibleId", "s", GetEmptyString, 0, 0),
    SD_BUS_METHOD("GetChildAtIndex", "i", "(so)", GetChildAtIndex, 0),
    SD_BUS_METHOD("GetChildren", "", "a(so)", GetChildren, 0),
    SD_BUS_METHOD("GetIndexInParent", "", "i", GetIndexInParent, 0),
    SD_BUS_METHOD("GetRelationSet", "", "a(ua(so))", GetRelationSet, 0),
    SD_BUS_METHOD("GetRole", "", "u", GetRole, 0),
    SD_BUS_METHOD("GetRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetLocalizedRoleName", "", "s", GetRoleName, 0),
    SD_BUS_METHOD("GetState", "", "au", GetState, 0),
    SD_BUS_METHOD("GetAttributes", "", "a{ss}", GetAttributes, 0),
    SD_BUS_METHOD("GetApplication", "", "(so)", GetApplication, 0),
    SD_BUS_METHOD("GetInterfaces", "", "as", GetInterfaces, 0),
    SD_BUS_VTABLE_END,
};

} // namespace atspi
