/*
 * Runs the X11 window system against private X servers and checks its effects from outside,
 * through a second client that reads properties and pixels and injects input. A typical test
 * creates a window, shows it, waits for its first Exposed event and then acts. Because the two
 * clients use separate connections, RoundTrip must come before the test client reads what the
 * window system sent, and Sync follows what the test client sent before the window system is
 * expected to react. Drawing on the separate present connection is ordered with neither, so those
 * checks poll until the pixels match. The last tests run in child processes, since there the
 * expected outcome is that the process ends.
 */
#include "wsi/x11/X11WindowSystem.h"

#include "support/PipeWatch.h"
#include "wsi/DisplayUnavailable.h"
#include "wsi/PrivateXServer.h"
#include "wsi/TestClient.h"
#include "wsi/x11/X11Window.h"
#include "wsi/x11/XcbReply.h"

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <vector>
#include <xcb/randr.h>

namespace {

using wsi::Event;
using wsi::X11Window;
using wsi::X11WindowSystem;
using Kind = Event::Kind;

// An upper bound for waits that should succeed: a passing test goes on as soon as its event comes,
// and only a failing one spends the whole time.
constexpr wsi::Millis Deadline = 5000;

// The caption and application id are placeholders that tests may overwrite; the WM_CLASS check
// relies on this AppId.
wsi::WindowParams Params(int width, int height) {
    wsi::WindowParams params;
    params.Caption = "probe";
    params.ClientWidth = width;
    params.ClientHeight = height;
    params.AppId = "x11-test";
    return params;
}

// The reference cast throws std::bad_cast if the window is not an X11Window, so a wrong type
// cannot yield a bogus id.
xcb_window_t IdOf(const wsi::Window& window) {
    return dynamic_cast<const X11Window&>(window).Id();
}

// The next event that `wanted` accepts, skipping others; nothing by the deadline.
std::optional<Event> WaitFor(wsi::WindowSystem& system,
                             const std::function<bool(const Event&)>& wanted) {
    // Fixed once, so skipped events do not lengthen the wait. Skipped events are lost to later
    // calls, which is why tests wait for things in the order they happen. An empty result from
    // WaitEvent also ends the search.
    const wsi::Millis deadline = system.Now() + Deadline;
    while (auto event = system.WaitEvent(deadline)) {
        if (wanted(*event))
            return event;
    }
    return std::nullopt;
}

// Waits until the server has carried out everything the window system asked of it.
void RoundTrip(X11WindowSystem& system) {
    // An event returned here is dropped, so this must not be called while a test still needs the
    // next one. The request that follows orders the main connection only; puts on the present
    // connection may still be under way.
    system.WaitEvent(system.Now());
    std::free(xcb_get_input_focus_reply(system.Connection(),
                                        xcb_get_input_focus(system.Connection()), nullptr));
}

// Shorthand for the common case where the kind alone decides, whichever window the event is for.
std::optional<Event> WaitFor(wsi::WindowSystem& system, Kind kind) {
    return WaitFor(system, [kind](const Event& e) { return e.Type == kind; });
}

// The right and bottom edges are excluded. Only the window's own surface changes; nothing reaches
// the server until Present.
void Fill(gdi::Surface& surface, const gdi::RECT& rect, gdi::COLORREF colour) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            surface.SetPixel(x, y, colour);
}

// Lets the window system open its present connection, which it does once a frame is out, and
// move the window's drawing there; false when the server offers none.
bool MoveToPresentConnection(X11WindowSystem& system, const wsi::Window& window) {
    // It is opened when the loop would sleep, after the events that have come.
    while (system.WaitEvent(system.Now())) {
    }
    // The count is an optional: an empty one means there is no present connection and ends the
    // loop at once, while a count of zero keeps it waiting. The short 10 ms waits let the loop
    // look again even when no event comes, and events that do come are dropped.
    const wsi::Millis deadline = system.Now() + Deadline;
    while (system.PresentPutsInFlight() && !system.DrawsThroughPresentConnection(window) &&
           system.Now() < deadline)
        system.WaitEvent(system.Now() + 10);
    return system.DrawsThroughPresentConnection(window);
}

// The window's pixels once they are `expected`, or as they are at the deadline: what the present
// connection sends is not ordered with this client's requests.
std::vector<std::uint32_t> PixelsOnceShown(TestClient& client, xcb_window_t window, int width,
                                           int height, const std::vector<std::uint32_t>& expected) {
    // Uses the standard clock because this helper has no window system at hand to ask for the
    // time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(Deadline);
    for (;;) {
        // The pixels are read at least once before the time is checked. A failed read gives an
        // empty vector, which is returned at the deadline and then fails the caller's size check.
        std::vector<std::uint32_t> shown = client.Pixels(window, 0, 0, width, height);
        if (shown == expected || std::chrono::steady_clock::now() >= deadline)
            return shown;
        // With no descriptors, poll is just a 2 ms sleep, which keeps the loop from flooding the
        // server with image requests.
        poll(nullptr, 0, 2);
    }
}

// What the window shows against what it should, pixel by pixel, where they differ first.
void ExpectShown(TestClient& client, const wsi::Window& window,
                 const std::function<std::uint32_t(int x, int y)>& expected) {
    // The expected picture is built row by row, the same order in which TestClient::Pixels returns
    // it, so the two can be compared as whole vectors while polling.
    const gdi::SIZE size = window.ClientSize();
    std::vector<std::uint32_t> wanted;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            wanted.push_back(expected(x, y));
    const std::vector<std::uint32_t> shown =
        PixelsOnceShown(client, IdOf(window), size.cx, size.cy, wanted);
    // Checked first so that the indexing below stays in range. A failed ASSERT returns from this
    // helper only; the calling test goes on.
    ASSERT_EQ(shown.size(), wanted.size());
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            ASSERT_EQ(shown[std::size_t(y * size.cx + x)], wanted[std::size_t(y * size.cx + x)])
                << "at (" << x << ", " << y << ")";
}

// One screen: the server's pixel for a colour, written out by hand for its visual.
struct ScreenCase {
    std::string Name;
    // Width, height and depth of the screen the private server is started with.
    std::string Screen;
    std::vector<std::string> Arguments;
    // Serves as two expectations: whether the window system finds shared memory, and whether its
    // drawing later moves to the present connection.
    bool SharedMemory;
    // Computes the raw pixel value independently of the code under test, from 8-bit components.
    std::function<std::uint32_t(int r, int g, int b)> Expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of its bytes.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.Name;
}

// Holds no server of its own, since each case needs a different screen and different arguments.
class PresentTest : public testing::TestWithParam<ScreenCase> {};

// The first frame goes on the main connection; the ticks after it on the present connection
// where the server offers one (memfd segments), else still on the main one.
TEST_P(PresentTest, ShowsThePresentedPixelsInTheScreensFormat) {
    const ScreenCase& c = GetParam();
    PrivateXServer server(c.Screen, c.Arguments);
    // Declared after the server and before the window, so destruction runs window, window system,
    // server, and the connection is closed while the server still runs.
    X11WindowSystem system(server.Display());
    EXPECT_EQ(system.SharedMemoryAvailable(), c.SharedMemory);
    const auto window = system.CreateWindow(Params(40, 30));
    const gdi::COLORREF colours[] = {gdi::RGB(0x12, 0x34, 0x56), gdi::RGB(0xFF, 0x80, 0x00),
                                     gdi::RGB(0x00, 0xFF, 0x7F), gdi::RGB(0xFF, 0xFF, 0xFF),
                                     gdi::RGB(0, 0, 0)};
    // Five bands of 6 rows fill the 30 rows exactly: band 0 covers rows 0 to 5, band 4 rows 24 to
    // 29.
    for (int i = 0; i < 5; ++i)
        Fill(window->Pixels(), {0, i * 6, 40, i * 6 + 6}, colours[i]);
    window->Show();
    // Drawing waits for the first Exposed event, because what is drawn on a window that is not yet
    // visible may be lost.
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    window->Present(window->Pixels().Bounds());
    // The move needs a frame to have gone out, so it comes after the first Present; without shared
    // memory the helper must report false.
    EXPECT_EQ(MoveToPresentConnection(system, *window), c.SharedMemory);
    // Ticks of parts, close enough that one may find a segment still busy with the last.
    const gdi::RECT ticks[] = {{10, 0, 21, 30}, {25, 5, 33, 30}, {12, 3, 30, 9}};
    // The third rectangle overlaps both others, so the result also shows whether the ticks reached
    // the screen in the order they were presented.
    const gdi::COLORREF tickColours[] = {gdi::RGB(0x80, 0x40, 0xC0), gdi::RGB(0x00, 0x00, 0xFF),
                                         gdi::RGB(0x40, 0xFF, 0x40)};
    for (int i = 0; i < 3; ++i) {
        Fill(window->Pixels(), ticks[i], tickColours[i]);
        window->Present(ticks[i]);
    }
    RoundTrip(system);

    TestClient client(server.Display());
    ExpectShown(client, *window, [&](int x, int y) {
        // Starts from the band's colour and lets later ticks override earlier ones. At (26, 6) the
        // band is number 1, the second and third ticks both contain the point, and the third
        // tick's colour is expected.
        gdi::COLORREF colour = colours[y / 6];
        for (int i = 0; i < 3; ++i)
            if (ticks[i].Contains(x, y))
                colour = tickColours[i];
        return c.Expected(gdi::GetRValue(colour), gdi::GetGValue(colour), gdi::GetBValue(colour));
    });
}

// Eight bits for each component with red on top: (0x12, 0x34, 0x56) becomes 0x123456.
std::uint32_t Rgb24(int r, int g, int b) {
    return std::uint32_t(r << 16 | g << 8 | b);
}

// The depths cover 2-byte and 4-byte pixels as well as components narrower and wider than 8 bits.
// Two of the cases start the server with the MIT-SHM extension switched off, to take the path
// without shared memory.
INSTANTIATE_TEST_SUITE_P(
    Screens, PresentTest,
    testing::Values(
        ScreenCase{"Depth24", "320x200x24", {}, true, Rgb24},
        ScreenCase{
            "Depth24WithoutSharedMemory", "320x200x24", {"-extension", "MIT-SHM"}, false, Rgb24},
        ScreenCase{"Depth16",
                   "320x200x16",
                   {},
                   true,
                   [](int r, int g, int b) {
                       // Five, six and five bits, the low ones cut off: (0x12, 0x34, 0x56) gives
                       // 2, 13 and 10, packed as 0x11AA.
                       return std::uint32_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
                   }},
        ScreenCase{"Depth15WithoutSharedMemory",
                   "320x200x15",
                   {"-extension", "MIT-SHM"},
                   false,
                   [](int r, int g, int b) {
                       // Five bits each, so green loses three bits here too: (0xFF, 0x80, 0x00)
                       // gives 31, 16 and 0, packed as 0x7E00.
                       return std::uint32_t((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3));
                   }},
        ScreenCase{"Depth30",
                   "320x200x30",
                   {},
                   true,
                   [](int r, int g, int b) {
                       // Widens 8 bits to 10 by repeating the top two bits at the bottom, so that
                       // full intensity stays full: 0xFF becomes 0x3FF and 0x80 becomes 0x202. A
                       // plain shift would turn 0xFF into 0x3FC.
                       const auto wide = [](int v) { return std::uint32_t(v << 2 | v >> 6); };
                       return wide(r) << 20 | wide(g) << 10 | wide(b);
                   }}),
    [](const auto& caseInfo) { return caseInfo.param.Name; });

// Without shared memory the pixels go in requests of a bounded size: a window larger than one
// comes out whole, each row where it belongs, also from a part that starts mid-row and mid-band.
TEST(X11WindowSystemTest, APresentLargerThanOneRequestShowsEveryRowInPlace) {
    PrivateXServer server("640x480x24", {"-extension", "MIT-SHM"});
    X11WindowSystem system(server.Display());
    constexpr int Width = 300;
    constexpr int Height = 200;
    const auto window = system.CreateWindow(Params(Width, Height));
    // Red holds the row, which stays below 200 and so never wraps; a row drawn in the wrong place
    // therefore shows up in every one of its pixels.
    const auto colourOf = [](int x, int y) { return gdi::RGB(y, x % 256, (x + y) % 256); };
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            window->Pixels().SetPixel(x, y, colourOf(x, y));
    window->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    window->Present(window->Pixels().Bounds());
    // Covers columns 7 to 250 and rows 33 to 186, so none of its edges coincides with an edge of
    // the window.
    const gdi::RECT part{7, 33, 251, 187};
    // Shifting the pattern by one column changes each pixel of the part: (7, 33) goes from RGB(33,
    // 7, 40) to RGB(33, 8, 41). A pixel that was left out, or one drawn outside the part, would be
    // noticed.
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x)
            window->Pixels().SetPixel(x, y, colourOf(x + 1, y));
    window->Present(part);
    RoundTrip(system);

    TestClient client(server.Display());
    // One read is enough here: without shared memory the puts stay on the main connection, which
    // RoundTrip has just waited for.
    const std::vector<std::uint32_t> shown = client.Pixels(IdOf(*window), 0, 0, Width, Height);
    ASSERT_EQ(shown.size(), std::size_t(Width * Height));
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            // Inside the part the shifted pattern is expected, outside it the pattern of the first
            // full present.
            const bool inPart = part.Contains(x, y);
            const gdi::COLORREF colour = colourOf(inPart ? x + 1 : x, y);
            ASSERT_EQ(shown[std::size_t(y * Width + x)],
                      Rgb24(gdi::GetRValue(colour), gdi::GetGValue(colour), gdi::GetBValue(colour)))
                << "at (" << x << ", " << y << ")";
        }
    }
}

// A window's clears and background pixel go on the connection its puts go on: a clear of a
// vacated area followed at once by a put over part of it ends with the put's pixels, and a new
// background then a clear shows the new colour, before the drawing moves, across the move and
// after it.
class DrawingOrderTest : public testing::TestWithParam<bool> {};

TEST_P(DrawingOrderTest, ClearsAndBackgroundsKeepTheirPlaceAmongThePuts) {
    // True moves the drawing before the clear and the put; false moves it between that put and the
    // second background, so the order must hold across two connections.
    const bool movedFirst = GetParam();
    PrivateXServer server("320x200x24");
    X11WindowSystem system(server.Display());
    const auto window = system.CreateWindow(Params(40, 30));
    // Red is the background for the first clear, while the frame presented below is all blue; a
    // clear that did nothing would thus leave blue behind.
    ASSERT_TRUE(window->SetBackground(gdi::RGB(0xFF, 0, 0)));
    window->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    Fill(window->Pixels(), window->Pixels().Bounds(), gdi::RGB(0, 0, 0xFF));
    window->Present(window->Pixels().Bounds());
    if (movedFirst) {
        ASSERT_TRUE(MoveToPresentConnection(system, *window));
    }
    // Clears columns 0 to 19 to red, and the put that follows paints 0 to 9 green. Were the clear
    // to arrive after the put, the green would be gone.
    window->ClearToBackground({0, 0, 20, 30});
    Fill(window->Pixels(), {0, 0, 10, 30}, gdi::RGB(0, 0xFF, 0));
    window->Present({0, 0, 10, 30});
    if (!movedFirst) {
        ASSERT_TRUE(MoveToPresentConnection(system, *window));
    }
    // The new colour must be in force before the next clear and must not affect the earlier one:
    // columns 10 to 19 stay red, and only 30 to 39 turn yellow.
    ASSERT_TRUE(window->SetBackground(gdi::RGB(0xFF, 0xFF, 0)));
    window->ClearToBackground({30, 0, 40, 30});
    system.WaitEvent(system.Now());

    TestClient client(server.Display());
    // From left to right, each strip of ten columns proves one step: the put after the clear, the
    // first clear, the untouched frame, and the clear with the new background.
    ExpectShown(client, *window, [](int x, int) {
        return x < 10   ? Rgb24(0, 0xFF, 0)
               : x < 20 ? Rgb24(0xFF, 0, 0)
               : x < 30 ? Rgb24(0, 0, 0xFF)
                        : Rgb24(0xFF, 0xFF, 0);
    });
}

// testing::Bool() supplies false and true, and the value becomes the readable end of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Connections, DrawingOrderTest, testing::Bool(), [](const auto& caseInfo) {
    return caseInfo.param ? "OnThePresentConnection" : "AcrossTheMove";
});

// A window destroyed on the main connection while its put is in flight on the present one costs
// an error there, read and dropped with the completions: the program goes on, the present
// connection with it, and what waits there stays within one report for each segment's put.
TEST(X11WindowSystemTest, AWindowDestroyedWhileItsPutIsInFlightLeavesThePresentsGoingOn) {
    PrivateXServer server("320x200x24");
    X11WindowSystem system(server.Display());
    // Not const, unlike the other window, because the test destroys it early through reset().
    auto doomed = system.CreateWindow(Params(30, 20));
    const auto kept = system.CreateWindow(Params(30, 20));
    doomed->Show();
    kept->Show();
    // Both windows present a frame first, so that both have their drawing moved; the test needs
    // the doomed window's next put to go out on the present connection.
    kept->Present(kept->Pixels().Bounds());
    doomed->Present(doomed->Pixels().Bounds());
    ASSERT_TRUE(MoveToPresentConnection(system, *kept));
    ASSERT_TRUE(system.DrawsThroughPresentConnection(*doomed));
    // No events are read between this put and the destruction, so the window system has not yet
    // seen the put's completion when the window goes.
    Fill(doomed->Pixels(), doomed->Pixels().Bounds(), gdi::RGB(0xFF, 0, 0));
    doomed->Present(doomed->Pixels().Bounds());
    doomed.reset();

    TestClient client(server.Display());
    for (int tick = 0; tick < 4; ++tick) {
        // Gives the shades 0, 60, 120 and 180. Each tick differs from the one before, so the
        // picture check cannot be satisfied by an old frame.
        const int shade = tick * 60;
        Fill(kept->Pixels(), kept->Pixels().Bounds(), gdi::RGB(0, shade, 0xFF));
        kept->Present(kept->Pixels().Bounds());
        ExpectShown(client, *kept, [shade](int, int) { return Rgb24(0, shade, 0xFF); });
        // Gives the window system a turn between ticks, in which it can read the reports that have
        // come in.
        system.WaitEvent(system.Now());
    }
    EXPECT_TRUE(system.DrawsThroughPresentConnection(*kept));
    // With no present connection the count is empty and value_or supplies 3, which fails the bound
    // of 2; losing the connection thus cannot pass as having nothing in flight.
    EXPECT_LE(system.PresentPutsInFlight().value_or(3), 2);
}

TEST(X11WindowSystemTest, AScreenOfAnotherVisualFailsAtOnceSayingWhich) {
    PrivateXServer server("320x200x8");
    // A try block instead of EXPECT_THROW because the message is checked too. An exception of
    // another type is not caught here and fails the test.
    try {
        X11WindowSystem system(server.Display());
        FAIL() << "an 8-bit screen was accepted";
    } catch (const wsi::DisplayUnavailable& e) {
        EXPECT_STREQ(e.what(), "the display's default visual is PseudoColor of depth 8; only "
                               "TrueColor visuals of depth 15, 16, 24, 30 or 32 are supported");
    }
}

TEST(X11WindowSystemTest, ADisplayThatIsNotThereIsUnavailable) {
    // Relies on no server listening at this display number. A display missing at the start is
    // reported by an exception, whereas one lost later ends the process, as the connection tests
    // below expect.
    EXPECT_THROW(X11WindowSystem system(":65000"), wsi::DisplayUnavailable);
}

// Gives each test a fresh server with the default screen, together with a client for looking at
// it. The window system is left to the tests, since some must prepare the server or the
// environment before it is constructed.
class X11WindowTest : public testing::Test {
protected:
    // Must stay declared before client_, whose initializer asks it for the display; it is also
    // destroyed after the client has disconnected.
    PrivateXServer server_;
    TestClient client_{server_.Display()};
};

TEST_F(X11WindowTest, CarriesItsNameClassIconProtocolsProcessAndFixedSize) {
    X11WindowSystem system(server_.Display());
    wsi::WindowParams params = Params(120, 40);
    params.Caption = "Grüße";
    params.Resizable = false;
    const auto window = system.CreateWindow(params);
    // The icon is 2 pixels wide and 1 high, with one 32-bit value a pixel. The _NET_WM_ICON
    // property checked below holds width and height followed by the same values.
    window->SetIcon({2, 1, {0xFF112233, 0x80FFFFFF}});
    // Without this the client could read the properties before the window system's requests had
    // been carried out, and find them empty.
    RoundTrip(system);
    const xcb_window_t id = IdOf(*window);

    EXPECT_EQ(client_.Text(id, "_NET_WM_NAME"), "Grüße");
    xcb_atom_t type = 0;
    // Counted in bytes, not characters: the five letters take 7 bytes in UTF-8. The type is
    // checked as well, since it tells readers how to decode them.
    EXPECT_EQ(client_.Property(id, "WM_NAME", &type).size(), std::string("Grüße").size());
    EXPECT_EQ(type, client_.Atom("UTF8_STRING"));
    // The value holds two strings, each ending in a null, hence the explicit length: twice 8
    // characters plus 1 is 18. Without it the literal would end at the first null.
    EXPECT_EQ(client_.Text(id, "WM_CLASS"), std::string("x11-test\0x11-test\0", 18));
    EXPECT_EQ(client_.Cardinals(id, "_NET_WM_ICON"),
              (std::vector<std::uint32_t>{2, 1, 0xFF112233, 0x80FFFFFF}));
    EXPECT_EQ(client_.Cardinals(id, "WM_PROTOCOLS"),
              (std::vector<std::uint32_t>{client_.Atom("WM_DELETE_WINDOW"),
                                          client_.Atom("_NET_WM_PING")}));
    EXPECT_EQ(client_.Cardinals(id, "_NET_WM_PID"),
              std::vector<std::uint32_t>{std::uint32_t(getpid())});
    char host[256] = {};
    // One byte less than the buffer, so that the zeroed last byte ends the name even if it is
    // truncated.
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(client_.Text(id, "WM_CLIENT_MACHINE"), host);
    EXPECT_EQ(client_.Cardinals(id, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::uint32_t>{client_.Atom("_NET_WM_WINDOW_TYPE_NORMAL")});
    const std::vector<std::uint32_t> hints = client_.Cardinals(id, "WM_NORMAL_HINTS");
    // The property is 18 words of 32 bits. Words 5 to 8 hold the minimum width and height and then
    // the maximum ones; the size is asserted first so that the iterators stay in range.
    ASSERT_EQ(hints.size(), 18u);
    // Minimum and maximum size are the window's size.
    EXPECT_EQ((std::vector<std::uint32_t>(hints.begin() + 5, hints.begin() + 9)),
              (std::vector<std::uint32_t>{120, 40, 120, 40}));
    // Four pixels are announced and one is given; such an icon must be refused.
    EXPECT_THROW(window->SetIcon({2, 2, {1}}), std::invalid_argument);
}

TEST_F(X11WindowTest, ADialogIsAModalTransientCentredOverItsOwnerAndWhollyOnTheScreen) {
    X11WindowSystem system(server_.Display());
    const auto owner = system.CreateWindow(Params(400, 300));
    owner->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    wsi::WindowParams params = Params(200, 100);
    params.Role = wsi::WindowRole::Dialog;
    params.Owner = owner.get();
    const auto centred = system.CreateWindow(params);
    RoundTrip(system);
    const xcb_window_t id = IdOf(*centred);
    EXPECT_EQ(client_.Cardinals(id, "WM_TRANSIENT_FOR"), std::vector<std::uint32_t>{IdOf(*owner)});
    EXPECT_EQ(client_.Cardinals(id, "_NET_WM_WINDOW_TYPE"),
              std::vector<std::uint32_t>{client_.Atom("_NET_WM_WINDOW_TYPE_DIALOG")});
    EXPECT_EQ(client_.Cardinals(id, "_NET_WM_STATE"),
              std::vector<std::uint32_t>{client_.Atom("_NET_WM_STATE_MODAL")});
    // The owner sits at the root's origin, as no window manager moves it: (400 - 200) / 2 and (300
    // - 100) / 2 are both 100.
    EXPECT_EQ(client_.Position(id), (std::pair<int, int>{100, 100}));

    // An owner in the bottom-right corner: the dialog moves up and left onto the screen.
    const std::uint32_t corner[] = {1180, 760};
    xcb_configure_window(client_.Connection(), IdOf(*owner),
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
    // The owner must have moved on the server before the next dialog is placed over it.
    client_.Sync();
    const auto moved = system.CreateWindow(params);
    RoundTrip(system);
    // Centring alone would give 1180 + 100 = 1280 and 760 + 100 = 860, off the screen. The
    // position is cut to 1280 - 200 = 1080 and 800 - 100 = 700.
    EXPECT_EQ(client_.Position(IdOf(*moved)), (std::pair<int, int>{1080, 700}));

    params.Owner = nullptr;
    const auto unowned = system.CreateWindow(params);
    RoundTrip(system);
    // With no owner the screen is the frame of reference: (1280 - 200) / 2 = 540 and (800 - 100) /
    // 2 = 350.
    EXPECT_EQ(client_.Position(IdOf(*unowned)), (std::pair<int, int>{540, 350}));
    EXPECT_TRUE(client_.Property(IdOf(*unowned), "WM_TRANSIENT_FOR").empty());
}

TEST_F(X11WindowTest, ScreenSizeIsThePrimaryMonitorsOrTheRootWindows) {
    X11WindowSystem system(server_.Display());
    // The size of the private server's default screen, on which the placement and resizing tests
    // rely as well.
    EXPECT_EQ(system.ScreenSize(), (gdi::SIZE{1280, 800}));
}

TEST_F(X11WindowTest, KeysComeWithTheModifiersHeldOnceTheyHappen) {
    X11WindowSystem system(server_.Display());
    const auto window = system.CreateWindow(Params(100, 100));
    window->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    // No window manager runs here to hand out the focus, so the test does it. The server accepts
    // only a viewable window, which is why the Exposed event is awaited first.
    xcb_set_input_focus(client_.Connection(), XCB_INPUT_FOCUS_POINTER_ROOT, IdOf(*window),
                        XCB_CURRENT_TIME);
    constexpr std::uint32_t ShiftL = 0xFFE1, ControlL = 0xFFE3, AltL = 0xFFE9, Tab = 0xFF09,
                            KeypadEnter = 0xFF8D, Space = 0x20, Escape = 0xFF1B, A = 0x61;
    struct Stroke {
        std::uint32_t Keysym;
        bool Press;
        Kind Type;
        wsi::Key Code;
        // The modifiers held after the stroke, including the key itself.
        std::uint16_t Shift;
    };
    // X reports the modifier state as it was just before an event, so a Shift press arrives with
    // Shift still clear. The table expects the state afterwards: pressing Shift already gives
    // ShiftKey, and releasing it gives 0. The keypad's Enter must come out as Return, and keys
    // without a code of their own as Other.
    const Stroke strokes[] = {
        {ShiftL, true, Kind::KeyDown, wsi::Key::Other, wsi::ShiftKey},
        {Tab, true, Kind::KeyDown, wsi::Key::Tab, wsi::ShiftKey},
        {Tab, false, Kind::KeyUp, wsi::Key::Tab, wsi::ShiftKey},
        {ShiftL, false, Kind::KeyUp, wsi::Key::Other, 0},
        {KeypadEnter, true, Kind::KeyDown, wsi::Key::Return, 0},
        {ControlL, true, Kind::KeyDown, wsi::Key::Other, wsi::CtrlKey},
        {AltL, true, Kind::KeyDown, wsi::Key::Other, wsi::CtrlKey | wsi::AltKey},
        {Space, true, Kind::KeyDown, wsi::Key::Space, wsi::CtrlKey | wsi::AltKey},
        {AltL, false, Kind::KeyUp, wsi::Key::Other, wsi::CtrlKey},
        {ControlL, false, Kind::KeyUp, wsi::Key::Other, 0},
        {Escape, true, Kind::KeyDown, wsi::Key::Escape, 0},
        {A, true, Kind::KeyDown, wsi::Key::Other, 0},
    };
    // One stroke at a time, each awaited before the next, so a missing or extra event is noticed
    // at the stroke where it occurs.
    for (const Stroke& stroke : strokes) {
        client_.Key(stroke.Keysym, stroke.Press);
        // Both directions are accepted, so an event of the wrong kind fails the comparison below
        // instead of being skipped.
        const auto event = WaitFor(system, [](const Event& e) {
            return e.Type == Kind::KeyDown || e.Type == Kind::KeyUp;
        });
        ASSERT_TRUE(event) << std::hex << stroke.Keysym;
        EXPECT_EQ(event->Type, stroke.Type) << std::hex << stroke.Keysym;
        EXPECT_EQ(event->KeyCode, stroke.Code) << std::hex << stroke.Keysym;
        EXPECT_EQ(event->Shift, stroke.Shift) << std::hex << stroke.Keysym;
        EXPECT_EQ(event->Target, window.get());
    }
}

TEST_F(X11WindowTest, AMappingChangeIsReportedToTheWindowTheKeysWentTo) {
    X11WindowSystem system(server_.Display());
    // A second window, created first, so that reporting the change to just the oldest window would
    // be noticed.
    const auto other = system.CreateWindow(Params(40, 40));
    const auto window = system.CreateWindow(Params(100, 100));
    window->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    xcb_connection_t* connection = client_.Connection();
    const xcb_keycode_t first = xcb_get_setup(connection)->min_keycode;
    // Gives a new keysym to the lowest keycode only. Each call uses a different keysym, so the
    // mapping really changes each time.
    const auto remap = [&](xcb_keysym_t keysym) {
        xcb_change_keyboard_mapping(connection, 1, first, 1, &keysym);
        client_.Sync();
    };
    remap(0x62);
    int early = 0;
    // An absolute end time: the loop listens for the full 300 ms, however many events come in
    // between.
    const wsi::Millis quiet = system.Now() + 300;
    while (const auto event = system.WaitEvent(quiet))
        early += event->Type == Kind::KeymapChanged;
    EXPECT_EQ(early, 0) << "no key went anywhere yet";
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_POINTER_ROOT, IdOf(*window), XCB_CURRENT_TIME);
    constexpr std::uint32_t Space = 0x20;
    // This press makes the window the one that keys went to, so that the next mapping change has a
    // target.
    client_.Key(Space, true);
    ASSERT_TRUE(WaitFor(system, Kind::KeyDown));
    remap(0x63);
    const auto changed = WaitFor(system, Kind::KeymapChanged);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->Target, window.get());
    // The key was pressed under the previous mapping and is released under the new one; it must
    // still be read as Space.
    client_.Key(Space, false);
    const auto up = WaitFor(system, Kind::KeyUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->KeyCode, wsi::Key::Space) << "keys are read with the new mapping";
}

TEST_F(X11WindowTest, ButtonsMotionAndLeavingCarryTheButtonsHeldAndTheWheelIsIgnored) {
    X11WindowSystem system(server_.Display());
    const auto window = system.CreateWindow(Params(100, 100));
    window->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    const auto mouse = [&](Kind kind) {
        return WaitFor(system, [kind](const Event& e) { return e.Type == kind; });
    };
    // Sets a known pointer position first, since button events carry the pointer's coordinates and
    // the press below is expected at (10, 20).
    client_.MoveTo(IdOf(*window), 10, 20);
    ASSERT_TRUE(mouse(Kind::MouseMove));
    // Button 4 is a wheel step. Were it reported, the wait for the next MouseDown would return it,
    // and the check for the right button would fail.
    client_.Button(4, true);
    client_.Button(4, false);
    client_.Button(3, true);
    auto down = mouse(Kind::MouseDown);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->Button, wsi::MouseButton::Right);
    EXPECT_EQ((std::pair{down->X, down->Y}), (std::pair{10, 20}));
    // X gives the button state from before the press, so the pressed button has to be added for
    // this to hold.
    EXPECT_EQ(down->Shift, wsi::RightButtonDown);
    client_.MoveTo(IdOf(*window), 30, 40);
    const auto drag = mouse(Kind::MouseMove);
    ASSERT_TRUE(drag);
    EXPECT_EQ((std::pair{drag->X, drag->Y}), (std::pair{30, 40}));
    EXPECT_EQ(drag->Shift, wsi::RightButtonDown);
    client_.Button(2, true);
    down = mouse(Kind::MouseDown);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->Button, wsi::MouseButton::Middle);
    EXPECT_EQ(down->Shift, wsi::RightButtonDown | wsi::MiddleButtonDown);
    client_.Button(2, false);
    client_.Button(3, false);
    const auto up = mouse(Kind::MouseUp);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->Button, wsi::MouseButton::Middle);
    // The released button is already gone from the state while the other one still counts; the
    // last release below leaves 0.
    EXPECT_EQ(up->Shift, wsi::RightButtonDown);
    const auto lastUp = mouse(Kind::MouseUp);
    ASSERT_TRUE(lastUp);
    EXPECT_EQ(lastUp->Shift, 0);
    // Both buttons are up by now, so no implicit pointer grab stands in the way of the leave
    // event.
    client_.MoveTo(client_.Root(), 500, 500);
    EXPECT_TRUE(mouse(Kind::MouseLeave));
}

TEST_F(X11WindowTest, TheWindowManagersCloseAndPingAndASignalAreAnswered) {
    X11WindowSystem system(server_.Display());
    const auto window = system.CreateWindow(Params(50, 50));
    const xcb_window_t id = IdOf(*window);
    RoundTrip(system);
    // Builds the client message that a window manager would send: the protocol's atom, a timestamp
    // and, as the ping requires, the window. With a mask of 0 the server delivers it to the client
    // that created the destination window, whatever events that client has selected.
    const auto send = [&](xcb_window_t to, const std::string& protocol, std::uint32_t mask) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = client_.Atom("WM_PROTOCOLS");
        message.data.data32[0] = client_.Atom(protocol);
        message.data.data32[1] = XCB_CURRENT_TIME;
        message.data.data32[2] = id;
        xcb_send_event(client_.Connection(), 0, to, mask, reinterpret_cast<const char*>(&message));
        client_.Sync();
    };
    // A window manager listens on the root window for the answer to its ping.
    const std::uint32_t listen = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Has to be in place before the ping goes out, or the answer could pass unseen.
    xcb_change_window_attributes(client_.Connection(), client_.Root(), XCB_CW_EVENT_MASK, &listen);
    // Sent ahead of the close request, so the ping has already come in by the time CloseRequested
    // is returned.
    send(id, "_NET_WM_PING", 0);
    send(id, "WM_DELETE_WINDOW", 0);
    const auto close = WaitFor(system, Kind::CloseRequested);
    ASSERT_TRUE(close);
    EXPECT_EQ(close->Target, window.get());
    bool answered = false;
    for (auto deadline = system.Now() + Deadline; !answered && system.Now() < deadline;) {
        xcb_generic_event_t* report = xcb_wait_for_event(client_.Connection());
        // The top bit marks events made by SendEvent and is masked off before comparing. The
        // answer is recognised by its window field, which names the root; other reports from the
        // root are read and freed.
        answered = report != nullptr && (report->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                   reinterpret_cast<xcb_client_message_event_t*>(report)->window == client_.Root();
        std::free(report);
    }
    EXPECT_TRUE(answered);

    // The signal must become a CloseRequested for the window; its default action would end the
    // test process.
    raise(SIGTERM);
    const auto terminated = WaitFor(system, Kind::CloseRequested);
    ASSERT_TRUE(terminated);
    EXPECT_EQ(terminated->Target, window.get());
}

TEST_F(X11WindowTest, FocusComingAndGoingIsReportedButNotTheGrabsPseudoFocus) {
    X11WindowSystem system(server_.Display());
    const auto window = system.CreateWindow(Params(50, 50));
    window->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    xcb_connection_t* connection = client_.Connection();
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_NONE, IdOf(*window), XCB_CURRENT_TIME);
    // A keyboard grab moves the focus for the grab's time only.
    std::free(
        xcb_grab_keyboard_reply(connection,
                                xcb_grab_keyboard(connection, 0, client_.Root(), XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                nullptr));
    xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
    // Takes the focus away for good, which is the one loss that should be reported.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_NONE, client_.Root(), XCB_CURRENT_TIME);
    client_.Sync();
    std::vector<Kind> focus;
    // All requests are synced by now, so the events are on their way; listening for 300 ms also
    // catches surplus ones.
    const wsi::Millis quiet = system.Now() + 300;
    while (const auto event = system.WaitEvent(quiet))
        if (event->Type == Kind::FocusGained || event->Type == Kind::FocusLost)
            focus.push_back(event->Type);
    // The grab and its release send focus events of their own. If they were reported, another loss
    // and gain would stand between these two.
    EXPECT_EQ(focus, (std::vector<Kind>{Kind::FocusGained, Kind::FocusLost}));
}

// The text of the next startup-notification message sent to the root window's clients;
// empty when none comes within `wait`. `client` must have asked for the root's property
// changes, the mask such messages are sent with.
std::string NextStartupMessage(TestClient& client, wsi::Millis wait = Deadline) {
    const xcb_atom_t begin = client.Atom("_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t more = client.Atom("_NET_STARTUP_INFO");
    std::string message;
    // `wait` applies to each poll separately, so unrelated events arriving meanwhile can stretch
    // the total time.
    pollfd descriptor{xcb_get_file_descriptor(client.Connection()), POLLIN, 0};
    // Replies read earlier may have brought events along, so the queue is looked at first.
    do {
        while (xcb_generic_event_t* event = xcb_poll_for_event(client.Connection())) {
            const auto* piece = reinterpret_cast<const xcb_client_message_event_t*>(event);
            // A continuation piece counts only once a beginning has been read, so the tail of an
            // earlier message cannot be taken for the start of one.
            const bool wanted = (event->response_type & 0x7F) == XCB_CLIENT_MESSAGE &&
                                (piece->type == begin || (piece->type == more && !message.empty()));
            // Each client message carries 20 bytes, and a null ends the text. The removal expected
            // below has 34 characters and a null, 35 bytes, and so comes in two pieces.
            if (wanted)
                message.append(reinterpret_cast<const char*>(piece->data.data8), 20);
            std::free(event);
            if (const std::size_t end = message.find('\0'); end != std::string::npos)
                return message.substr(0, end);
        }
    } while (poll(&descriptor, 1, int(wait)) > 0);
    return {};
}

TEST_F(X11WindowTest, TheFirstNormalWindowShownEndsTheLaunchAndItsPressesAreItsUserTime) {
    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the window system exists, so that no startup message can be missed.
    xcb_change_window_attributes(client_.Connection(), client_.Root(), XCB_CW_EVENT_MASK, &mask);
    client_.Sync();
    // Set before construction, because the window system takes both variables out of the
    // environment as it starts. The id contains a quote and a backslash to exercise the escaping,
    // and ends in a timestamp.
    setenv("DESKTOP_STARTUP_ID", R"(launch"a\b_TIME4242)", 1);
    setenv("XDG_ACTIVATION_TOKEN", "token", 1);
    X11WindowSystem system(server_.Display());
    EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
    EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr);
    wsi::WindowParams dialog = Params(40, 30);
    dialog.Role = wsi::WindowRole::Dialog;
    // The dialog is created ahead of the normal windows to show that creation order alone does not
    // hand it the launch id.
    const auto box = system.CreateWindow(dialog);
    const auto first = system.CreateWindow(Params(100, 100));
    const auto second = system.CreateWindow(Params(100, 100));
    RoundTrip(system);
    EXPECT_EQ(client_.Text(IdOf(*first), "_NET_STARTUP_ID"), R"(launch"a\b_TIME4242)");
    // The number after _TIME in the launch id serves as the user time until there is real input.
    EXPECT_EQ(client_.Cardinals(IdOf(*first), "_NET_WM_USER_TIME"),
              std::vector<std::uint32_t>{4242});
    EXPECT_EQ(client_.Text(IdOf(*box), "_NET_STARTUP_ID"), "");
    EXPECT_EQ(client_.Text(IdOf(*second), "_NET_STARTUP_ID"), "");

    first->Show();
    // In the message the id is quoted, so its own quote and backslash each gain a backslash in
    // front; the window property above keeps them as they were.
    EXPECT_EQ(NextStartupMessage(client_), R"(remove: ID="launch\"a\\b_TIME4242")");
    second->Show();
    // The target is compared too, since an Exposed event of the first window may still be waiting.
    ASSERT_TRUE(WaitFor(system, [&](const Event& e) {
        return e.Type == Kind::Exposed && e.Target == second.get();
    }));
    client_.MoveTo(IdOf(*second), 10, 10);
    client_.Button(1, true);
    client_.Button(1, false);
    ASSERT_TRUE(WaitFor(system, Kind::MouseUp));
    // The user time is written by the window system, so its requests must be carried out before
    // the property is read.
    RoundTrip(system);
    const std::vector<std::uint32_t> time = client_.Cardinals(IdOf(*second), "_NET_WM_USER_TIME");
    ASSERT_EQ(time.size(), 1u);
    // The time comes from the server and cannot be predicted, only told apart from zero.
    EXPECT_NE(time[0], 0u);
    // Nothing is expected, so this wait runs out in full each time; hence the short limit instead
    // of the usual deadline.
    EXPECT_EQ(NextStartupMessage(client_, 300), "") << "one launch, one remove";
}

TEST_F(X11WindowTest, AWatchedDescriptorAndAWatchsDeadlineEndTheWaitOnceServed) {
    X11WindowSystem system(server_.Display());
    PipeWatch watch;
    ASSERT_TRUE(system.AddWatch(watch));
    watch.Write();
    // With no deadline given, only the watch can end this wait. It returns empty because serving a
    // watch is not an event for a window.
    EXPECT_FALSE(system.WaitEvent(std::nullopt).has_value());
    EXPECT_EQ(watch.Served, std::vector<short>{POLLIN});

    const wsi::Millis start = system.Now();
    // Now the time alone makes the watch due, well ahead of the wait's own deadline.
    watch.Due = start + 50;
    EXPECT_FALSE(system.WaitEvent(start + Deadline).has_value());
    EXPECT_GE(system.Now(), start + 50);
    EXPECT_LT(system.Now(), start + Deadline) << "the watch's deadline ended the wait";
    // The second entry is 0: the watch was served for its time, with nothing to read on the
    // descriptor.
    EXPECT_EQ(watch.Served, (std::vector<short>{POLLIN, 0}));

    // The pipe is made readable again after the removal, so a watch still being polled would add a
    // third entry.
    system.RemoveWatch(watch);
    watch.Due.reset();
    watch.Write();
    EXPECT_FALSE(system.WaitEvent(system.Now() + 50).has_value());
    EXPECT_EQ(watch.Served.size(), 2u) << "a removed watch is not served";
}

TEST_F(X11WindowTest, AWindowKnowsWhereItsClientAreaLiesOnTheScreen) {
    X11WindowSystem system(server_.Display());
    const auto window = system.CreateWindow(Params(100, 50));
    window->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    const std::optional<gdi::POINT> origin = window->ScreenOrigin();
    ASSERT_TRUE(origin.has_value());
    const gdi::SIZE screen = system.ScreenSize();
    // Only the bounds are checked: the whole 100 x 50 client area has to lie on the screen,
    // wherever it was placed.
    EXPECT_GE(origin->x, 0);
    EXPECT_GE(origin->y, 0);
    EXPECT_LE(origin->x + 100, screen.cx);
    EXPECT_LE(origin->y + 50, screen.cy);
}

TEST_F(X11WindowTest, SizesAnotherClientGivesAreBoundedByTheScreen) {
    X11WindowSystem system(server_.Display());
    const auto window = system.CreateWindow(Params(100, 50));
    window->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    // Does not wait for the server, so that many sizes can be queued in one burst.
    const auto resize = [&](std::uint32_t width, std::uint32_t height) {
        const std::uint32_t size[] = {width, height};
        xcb_configure_window(client_.Connection(), IdOf(*window),
                             XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    };
    // A storm of sizes past the screen's. Modest ones: were the bound gone, each would cost the
    // test's process some 50 MB instead of the 4 GB of 32767 x 32767.
    for (std::uint32_t step = 0; step < 40; ++step)
        resize(4000 - step * 7, 3000 - step * 5);
    client_.Sync();
    std::vector<Event> resizes;
    // Several sizes may be merged into one event, so their number is left open. The loop stops
    // once the bounded size is reached instead of waiting out the deadline.
    while (const auto event = WaitFor(system, Kind::Resized)) {
        resizes.push_back(*event);
        if (window->ClientSize() == gdi::SIZE{1280, 800})
            break;
    }
    // Without this, the checks in the loop below would pass with nothing to check.
    ASSERT_FALSE(resizes.empty());
    for (const Event& event : resizes) {
        EXPECT_LE(event.Width, 1280);
        EXPECT_LE(event.Height, 800);
    }
    EXPECT_EQ(window->ClientSize(), (gdi::SIZE{1280, 800}));
    // The drawing surface must follow the bounded size, not the size the other client asked for.
    EXPECT_EQ(window->Pixels().Width(), 1280);
    EXPECT_EQ(window->Pixels().Height(), 800);

    resize(300, 900);
    client_.Sync();
    const auto within = WaitFor(system, Kind::Resized);
    ASSERT_TRUE(within);
    // Each dimension is bounded on its own: 300 fits and is kept, while 900 is cut to the screen's
    // 800.
    EXPECT_EQ(std::pair(within->Width, within->Height), std::pair(300, 800));
}

// Shrinks the screen to 640 x 480 through RandR, as a display settings tool would: a mode of
// that size on the one output, then the screen's size.
void ShrinkScreen(TestClient& client) {
    xcb_connection_t* connection = client.Connection();
    // RandR expects a client to announce the version it speaks before it makes other requests; the
    // answer itself is not needed.
    std::free(xcb_randr_query_version_reply(connection, xcb_randr_query_version(connection, 1, 5),
                                            nullptr));
    const wsi::x11::XcbReply<xcb_randr_get_screen_resources_reply_t> resources(
        xcb_randr_get_screen_resources_reply(
            connection, xcb_randr_get_screen_resources(connection, client.Root()), nullptr));
    ASSERT_TRUE(resources);
    const xcb_randr_crtc_t crtc = xcb_randr_get_screen_resources_crtcs(resources.get())[0];
    xcb_randr_output_t output = xcb_randr_get_screen_resources_outputs(resources.get())[0];
    // Timings of a standard 640 x 480 mode: 25,175,000 / (800 * 525) gives a refresh rate of about
    // 59.94 Hz. The name length has to match the 7 characters of the name passed along.
    xcb_randr_mode_info_t mode{};
    mode.width = 640;
    mode.height = 480;
    mode.dot_clock = 25'175'000;
    mode.hsync_start = 656;
    mode.hsync_end = 752;
    mode.htotal = 800;
    mode.vsync_start = 490;
    mode.vsync_end = 492;
    mode.vtotal = 525;
    mode.name_len = 7;
    const wsi::x11::XcbReply<xcb_randr_create_mode_reply_t> made(xcb_randr_create_mode_reply(
        connection, xcb_randr_create_mode(connection, client.Root(), mode, 7, "640x480"), nullptr));
    ASSERT_TRUE(made);
    // A mode has to belong to the output before a CRTC can drive that output with it.
    xcb_randr_add_output_mode(connection, output, made->mode);
    // Comes before the screen's size is changed, because the server refuses a screen too small for
    // an active CRTC.
    std::free(xcb_randr_set_crtc_config_reply(
        connection,
        xcb_randr_set_crtc_config(connection, crtc, XCB_CURRENT_TIME, XCB_CURRENT_TIME, 0, 0,
                                  made->mode, XCB_RANDR_ROTATION_ROTATE_0, 1, &output),
        nullptr));
    // The size in millimetres keeps 96 pixels per inch: 640 / 96 * 25.4 is about 169, and 480 / 96
    // * 25.4 is 127.
    xcb_randr_set_screen_size(connection, client.Root(), 640, 480, 169, 127);
    client.Sync();
}

TEST_F(X11WindowTest, TheScreensSizeFollowsRandRAndADialogIsPlacedOnTheNewScreen) {
    X11WindowSystem system(server_.Display());
    ASSERT_EQ(system.ScreenSize(), (gdi::SIZE{1280, 800}));
    ShrinkScreen(client_);
    // Waits in steps of 50 ms and asks for the size after each, since the change need not come out
    // of WaitEvent as an event.
    for (const wsi::Millis end = system.Now() + Deadline;
         system.Now() < end && system.ScreenSize() != gdi::SIZE{640, 480};)
        system.WaitEvent(system.Now() + 50);
    EXPECT_EQ(system.ScreenSize(), (gdi::SIZE{640, 480}));
    EXPECT_EQ(system.RootSize(), (gdi::SIZE{640, 480}));

    wsi::WindowParams params = Params(300, 200);
    params.Role = wsi::WindowRole::Dialog;
    const auto dialog = system.CreateWindow(params);
    dialog->Show();
    ASSERT_TRUE(WaitFor(system, Kind::Exposed));
    const std::optional<gdi::POINT> origin = dialog->ScreenOrigin();
    ASSERT_TRUE(origin);
    // (640 - 300) / 2 = 170 and (480 - 200) / 2 = 140; with the old screen size it would have been
    // placed at (490, 300).
    EXPECT_EQ(*origin, (gdi::POINT{170, 140})) << "centred on the 640 x 480 screen";
}

TEST(X11ResourcesTest, PixelsPerInchComeFromXftDpiAndAnUnusableValueIsIgnored) {
    struct Case {
        const char* Resources;
        int PixelsPerInch;
    };
    // A tab after the colon is accepted. The values 10000 and 6 are refused and leave 96, and the
    // wildcard entry with 120 does not step in for the refused one.
    for (const Case& c : {Case{"", 96}, Case{"Xft.dpi:\t144\n", 144}, Case{"Xft.dpi: 10000\n", 96},
                          Case{"*dpi: 120\nXft.dpi: 6\n", 96}}) {
        PrivateXServer server;
        TestClient client(server.Display());
        const std::string text = c.Resources;
        xcb_change_property(client.Connection(), XCB_PROP_MODE_REPLACE, client.Root(),
                            XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 8,
                            std::uint32_t(text.size()), text.data());
        // The resources must be on the root window before the window system is constructed, as the
        // test expects its constructor to read them.
        client.Sync();
        // Captures just the constructor's output, where the complaint about an unusable value is
        // expected.
        testing::internal::CaptureStderr();
        const X11WindowSystem system(server.Display());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(system.PixelsPerInch(), c.PixelsPerInch) << c.Resources;
        // A complaint is due exactly when a text was given and the result still fell back to 96.
        EXPECT_EQ(said.find("ignoring Xft.dpi") != std::string::npos,
                  c.PixelsPerInch == 96 && !text.empty())
            << said;
    }
}

TEST(X11ConnectionTest, LosingTheDisplayEndsTheProcessWithAMessage) {
    // The block runs in a child process, so the exit does not end the test program. Reaching
    // exit(0) means that the loss went unnoticed, which fails the check for code 1. The pattern
    // leaves out what precedes the colon.
    EXPECT_EXIT(
        {
            PrivateXServer server;
            X11WindowSystem system(server.Display());
            const auto window = system.CreateWindow(Params(50, 50));
            window->Show();
            server.Stop();
            for (const wsi::Millis end = system.Now() + Deadline; system.Now() < end;)
                system.WaitEvent(end);
            std::exit(0);
        },
        testing::ExitedWithCode(1), ": lost the connection to the display\n");
}

// How another client takes the program's window away.
struct DestructionCase {
    const char* Name;
    // Runs in the child process, on the test client's own connection, so to the window system it
    // is a stranger's doing.
    std::function<void(TestClient& client, xcb_window_t window)> Destroy;
};

TEST(X11ConnectionTest, AWindowDestroyedByAnotherClientEndsTheProcessWithAMessage) {
    const DestructionCase cases[] = {
        {"the window itself",
         [](TestClient& client, xcb_window_t window) {
             xcb_destroy_window(client.Connection(), window);
         }},
        {"the frame a window manager put it in",
         [](TestClient& client, xcb_window_t window) {
             xcb_connection_t* connection = client.Connection();
             const xcb_window_t frame = xcb_generate_id(connection);
             xcb_create_window(connection, XCB_COPY_FROM_PARENT, frame, client.Root(), 0, 0, 80, 80,
                               0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
             // Makes the window a child of the frame. Destroying the frame then destroys the
             // window with it, though no request names the window itself.
             xcb_reparent_window(connection, window, frame, 5, 20);
             xcb_map_window(connection, frame);
             client.Sync();
             xcb_destroy_window(connection, frame);
         }},
    };
    // The server outlives the process that ends: it would hold the death test's pipe open.
    PrivateXServer server;
    for (const DestructionCase& c : cases) {
        // Each case gets a child process that opens both connections for itself, so none is shared
        // with the parent. As above, exit code 0 would mean that the destruction went unnoticed.
        EXPECT_EXIT(
            {
                TestClient client(server.Display());
                X11WindowSystem system(server.Display());
                const auto window = system.CreateWindow(Params(50, 50));
                window->Show();
                RoundTrip(system);
                c.Destroy(client, IdOf(*window));
                client.Sync();
                for (const wsi::Millis end = system.Now() + Deadline; system.Now() < end;)
                    system.WaitEvent(end);
                std::exit(0);
            },
            testing::ExitedWithCode(1), ": another client destroyed the program's window\n")
            << c.Name;
    }
}

TEST(X11ConnectionTest, DestroyingItsOwnWindowsGoesOnQuietly) {
    PrivateXServer server;
    X11WindowSystem system(server.Display());
    auto window = system.CreateWindow(Params(50, 50));
    window->Show();
    RoundTrip(system);
    // The server reports this destruction as it would one made by another client; the window
    // system has to recognise it as its own and carry on.
    window.reset();
    RoundTrip(system);
    // Still running at this point is the main result; beyond that, no event may be delivered for
    // the window that is gone.
    EXPECT_FALSE(system.WaitEvent(system.Now() + 100).has_value());
}

} // namespace
