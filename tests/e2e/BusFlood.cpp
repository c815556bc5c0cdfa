// A client of the accessibility bus that floods an application with calls, as fast as the
// application answers, keeping many of them in flight. Not part of the product.
// Usage: bus_flood <accessibility bus address> <application name> <method> <seconds> [objects]
// The methods: GetText (the whole text), GetTextRange (ten characters at offsets spread over
// the text), GetCharacterAtOffset (at such offsets), GetWordAtOffset and GetSentenceAtOffset
// (GetTextAtOffset by a word's or a sentence's start, at such offsets), DoAction, Contains.
// The first object of the application, depth first, with the interface the method needs is the
// target; with a number of objects, the calls go to the first ones in turn. Prints
// "calls <answered> errors <error replies>" at the end. With 0 seconds it makes one call and
// prints its answer for DoAction and Contains: "answer true" or "answer false".
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <systemd/sd-bus.h>
#include <vector>

namespace {

// The main loop tops the calls up to this number, so the application always has a queue to work
// on.
constexpr int InFlight = 1024;
// Ten seconds. sd-bus answers an overdue call with an error reply, which Answered counts among the
// errors.
constexpr std::uint64_t CallTimeout = 10'000'000; // microseconds

// An object on the bus: the connection that owns it and its path there. Both are copies, so they
// outlive the message they were read from.
struct Reference {
    std::string Name;
    std::string Path;
};

// The state shared by the main loop, Send and the reply handler. Its address travels with every
// call as the handler's context, so it must stay in place while calls are processed.
struct Flood {
    sd_bus* Bus = nullptr;
    std::vector<Reference> Targets;
    std::string Method;
    // The shortest text among the targets, for the offsets of range reads.
    std::int32_t Characters = 0;
    // Counts the calls sd-bus accepted, and from it Send derives both the next target and the next
    // offset.
    long Sent = 0;
    long Answered = 0;
    long Errors = 0;
    // Calls sent and not yet answered: Send raises it, Answered lowers it.
    int Waiting = 0;
};

// The monotonic clock does not jump when the system time is set, so the run keeps its length.
double Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// A failed call gives an empty list, so an object that has gone away looks like one without
// children and the search goes on.
std::vector<Reference> Children(sd_bus* bus, const Reference& of) {
    std::vector<Reference> children;
    sd_bus_message* reply = nullptr;
    sd_bus_error error{};
    if (sd_bus_call_method(bus, of.Name.c_str(), of.Path.c_str(), "org.a11y.atspi.Accessible",
                           "GetChildren", &error, &reply, "") < 0) {
        sd_bus_error_free(&error);
        return children;
    }
    const char* name = nullptr;
    const char* path = nullptr;
    if (sd_bus_message_enter_container(reply, 'a', "(so)") > 0) {
        // The two pointers lead into the reply, so they are copied into strings before the message
        // is released.
        while (sd_bus_message_read(reply, "(so)", &name, &path) > 0)
            children.push_back({name, path});
    }
    sd_bus_message_unref(reply);
    return children;
}

// An empty result means either an empty property or a failed read.
std::string Property(sd_bus* bus, const Reference& of, const char* member) {
    char* value = nullptr;
    sd_bus_error error{};
    std::string result;
    if (sd_bus_get_property_string(bus, of.Name.c_str(), of.Path.c_str(),
                                   "org.a11y.atspi.Accessible", member, &error, &value) >= 0)
        result = value;
    std::free(value);
    sd_bus_error_free(&error);
    return result;
}

bool HasInterface(sd_bus* bus, const Reference& of, std::string_view interface) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error{};
    bool has = false;
    if (sd_bus_call_method(bus, of.Name.c_str(), of.Path.c_str(), "org.a11y.atspi.Accessible",
                           "GetInterfaces", &error, &reply, "") >= 0) {
        char** names = nullptr;
        if (sd_bus_message_read_strv(reply, &names) >= 0 && names != nullptr) {
            // The caller owns the array and each string in it, so the loop runs to the end even
            // after a match, to free them all.
            for (char** n = names; *n != nullptr; ++n) {
                has = has || interface == *n;
                std::free(*n);
            }
            std::free(names);
        }
        sd_bus_message_unref(reply);
    }
    sd_bus_error_free(&error);
    return has;
}

// Up to `wanted` objects under `from`, depth first, that have `interface`.
void FindWith(sd_bus* bus, const Reference& from, std::string_view interface, std::size_t wanted,
              std::vector<Reference>& found) {
    for (const Reference& child : Children(bus, from)) {
        // Checked before each child, this also ends the outer levels once an inner one has found
        // enough.
        if (found.size() == wanted)
            return;
        // An object is taken before its descendants, which gives the depth-first order.
        if (HasInterface(bus, child, interface))
            found.push_back(child);
        FindWith(bus, child, interface, wanted, found);
    }
}

// The count stays 0 when the property cannot be read.
std::int32_t CharacterCount(sd_bus* bus, const Reference& of) {
    std::int32_t count = 0;
    sd_bus_error error{};
    sd_bus_get_property_trivial(bus, of.Name.c_str(), of.Path.c_str(), "org.a11y.atspi.Text",
                                "CharacterCount", &error, 'i', &count);
    sd_bus_error_free(&error);
    return count;
}

std::optional<Reference> FindApplication(sd_bus* bus, const std::string& name) {
    // The registry's root object has the running applications as its children.
    const Reference desktop{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
    for (const Reference& application : Children(bus, desktop))
        if (Property(bus, application, "Name") == name)
            return application;
    return std::nullopt;
}

int Answered(sd_bus_message* reply, void* context, sd_bus_error*) {
    auto& flood = *static_cast<Flood*>(context);
    // An error reply also ends a call, so the slot is free again in either case.
    --flood.Waiting;
    if (sd_bus_message_is_method_error(reply, nullptr))
        ++flood.Errors;
    else
        ++flood.Answered;
    // The reply belongs to sd-bus and is not released here.
    return 0;
}

// Offsets that stride through the text, so that no piece is read twice in a row.
std::int32_t NextOffset(const Flood& flood) {
    constexpr long Stride = 7919;
    // Keeping ten characters back lets a range of ten fit after any offset. A text of eleven or
    // fewer leaves room for offset 0 alone.
    const long room = std::max<long>(flood.Characters - 10, 1);
    // Dividing by the number of targets gives the round, so all targets get the same offset within
    // one. With 1010 characters the room is 1000, and rounds 0, 1 and 2 read at 0, 919 and 838.
    return std::int32_t(flood.Sent / long(flood.Targets.size()) * Stride % room);
}

// AT-SPI's boundary types: a word's start, a sentence's start.
std::uint32_t BoundaryOf(std::string_view method) {
    return method == "GetWordAtOffset" ? 1u : 3u;
}

int Send(Flood& flood) {
    // Targets take turns: with three of them, calls 0 to 5 go to 0, 1, 2, 0, 1, 2.
    const Reference& target = flood.Targets[std::size_t(flood.Sent) % flood.Targets.size()];
    const char* name = target.Name.c_str();
    const char* path = target.Path.c_str();
    const std::int32_t offset = NextOffset(flood);
    // The calls pass no slot, so sd-bus keeps the handler itself until the reply comes. In the
    // last branch the lowest int is written as a subtraction because 2147483648 does not fit an
    // int; the literal would be a long, and the variadic "i" needs an int.
    int sent = 0;
    if (flood.Method == "GetText")
        sent = sd_bus_call_method_async(flood.Bus, nullptr, name, path, "org.a11y.atspi.Text",
                                        "GetText", Answered, &flood, "ii", 0, -1);
    else if (flood.Method == "GetTextRange")
        sent = sd_bus_call_method_async(flood.Bus, nullptr, name, path, "org.a11y.atspi.Text",
                                        "GetText", Answered, &flood, "ii", offset, offset + 10);
    else if (flood.Method == "GetCharacterAtOffset")
        sent = sd_bus_call_method_async(flood.Bus, nullptr, name, path, "org.a11y.atspi.Text",
                                        "GetCharacterAtOffset", Answered, &flood, "i", offset);
    else if (flood.Method == "GetWordAtOffset" || flood.Method == "GetSentenceAtOffset")
        sent = sd_bus_call_method_async(flood.Bus, nullptr, name, path, "org.a11y.atspi.Text",
                                        "GetTextAtOffset", Answered, &flood, "iu", offset,
                                        BoundaryOf(flood.Method));
    else if (flood.Method == "DoAction")
        sent = sd_bus_call_method_async(flood.Bus, nullptr, name, path, "org.a11y.atspi.Action",
                                        "DoAction", Answered, &flood, "i", 0);
    else
        sent =
            sd_bus_call_method_async(flood.Bus, nullptr, name, path, "org.a11y.atspi.Component",
                                     "Contains", Answered, &flood, "iiu", -2147483647 - 1, 5, 0u);
    // Only a call that was accepted will be answered, so a failed one must not be counted as
    // waiting.
    if (sent >= 0) {
        ++flood.Waiting;
        ++flood.Sent;
    }
    return sent;
}

// Makes one blocking call to the first target and returns the exit code of the program.
int AnswerOnce(Flood& flood) {
    sd_bus_message* reply = nullptr;
    sd_bus_error error{};
    const char* name = flood.Targets.front().Name.c_str();
    const char* path = flood.Targets.front().Path.c_str();
    const int called =
        flood.Method == "DoAction"
            ? sd_bus_call_method(flood.Bus, name, path, "org.a11y.atspi.Action", "DoAction", &error,
                                 &reply, "i", 0)
            : sd_bus_call_method(flood.Bus, name, path, "org.a11y.atspi.Component", "Contains",
                                 &error, &reply, "iiu", -2147483647 - 1, 5, 0u);
    int answer = 0;
    // sd-bus reads a D-Bus boolean into an int. The reply is read only if the call succeeded; when
    // the reading itself fails, the error holds no message, hence the null check below.
    if (called < 0 || sd_bus_message_read(reply, "b", &answer) < 0) {
        std::fprintf(stderr, "no answer: %s\n", error.message != nullptr ? error.message : "");
        sd_bus_error_free(&error);
        return 1;
    }
    std::printf("answer %s\n", answer != 0 ? "true" : "false");
    sd_bus_message_unref(reply);
    sd_bus_flush_close_unref(flood.Bus);
    return 0;
}

// Null marks an unknown method. main uses that to check its argument, then uses the interface to
// search for targets.
const char* InterfaceFor(std::string_view method) {
    if (method == "GetText" || method == "GetTextRange" || method == "GetCharacterAtOffset" ||
        method == "GetWordAtOffset" || method == "GetSentenceAtOffset")
        return "org.a11y.atspi.Text";
    if (method == "DoAction")
        return "org.a11y.atspi.Action";
    if (method == "Contains")
        return "org.a11y.atspi.Component";
    return nullptr;
}

} // namespace

int main(int argc, char** argv) {
    // A text that is not a number gives 0 here and so ends in the usage message.
    const long objects = argc == 6 ? std::atol(argv[5]) : 1;
    // The count of arguments is tested first, so argv[3] is read only when it exists.
    if (argc < 5 || argc > 6 || InterfaceFor(argv[3]) == nullptr || objects < 1) {
        std::fprintf(stderr,
                     "usage: %s <address> <application> GetText|GetTextRange|"
                     "GetCharacterAtOffset|GetWordAtOffset|GetSentenceAtOffset|DoAction|Contains "
                     "<seconds> [objects]\n",
                     argv[0]);
        return 2;
    }
    Flood flood;
    flood.Method = argv[3];
    // The address and the client mode have to be set before the start. As a bus client, sd-bus
    // says Hello to the bus, which a message bus requires before it passes on calls.
    if (sd_bus_new(&flood.Bus) < 0 || sd_bus_set_address(flood.Bus, argv[1]) < 0 ||
        sd_bus_set_bus_client(flood.Bus, 1) < 0 || sd_bus_start(flood.Bus) < 0) {
        std::fprintf(stderr, "%s: cannot connect to %s\n", argv[0], argv[1]);
        return 1;
    }
    // Set before the search, so the blocking calls that walk the object tree are limited too.
    sd_bus_set_method_call_timeout(flood.Bus, CallTimeout);
    const std::optional<Reference> application = FindApplication(flood.Bus, argv[2]);
    if (application)
        FindWith(flood.Bus, *application, InterfaceFor(argv[3]), std::size_t(objects),
                 flood.Targets);
    // This also covers an application that was not found, as no targets are then collected. Past
    // this point there is at least one, which front() and the remainders in Send rely on.
    if (flood.Targets.size() != std::size_t(objects)) {
        std::fprintf(stderr, "%s: %s has not %ld objects for %s\n", argv[0], argv[2], objects,
                     argv[3]);
        return 1;
    }
    if (std::atof(argv[4]) <= 0)
        return AnswerOnce(flood);
    // Starts at the largest value so that the first count replaces it. One count of 0 brings every
    // offset to 0.
    flood.Characters = INT32_MAX;
    for (const Reference& target : flood.Targets)
        flood.Characters = std::min(flood.Characters, CharacterCount(flood.Bus, target));
    std::printf("flooding %s %s\n", flood.Targets.front().Name.c_str(),
                flood.Targets.front().Path.c_str());
    // Output to a pipe is buffered in blocks, so without the flush a reader would see this line
    // only at the end.
    std::fflush(stdout);
    const double end = Now() + std::atof(argv[4]);
    while (Now() < end) {
        while (flood.Waiting < InFlight)
            if (Send(flood) < 0)
                return 1;
        int processed = 0;
        // Each call handles at most one message and runs Answered for a reply, until nothing is
        // left to do. Waiting falls only here, which makes room for the next batch.
        while ((processed = sd_bus_process(flood.Bus, nullptr)) > 0) {
        }
        if (processed < 0)
            break;
        // Waits for traffic, but at most a tenth of a second, so the end time is still checked
        // when the application answers nothing.
        sd_bus_wait(flood.Bus, 100'000);
    }
    // Calls still in flight when the time is up are not waited for and appear in neither number.
    std::printf("calls %ld errors %ld\n", flood.Answered, flood.Errors);
    sd_bus_flush_close_unref(flood.Bus);
    return 0;
}
