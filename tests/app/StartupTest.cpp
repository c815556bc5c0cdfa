/*
 * Runs the whole program through RunProgram, from its resources to its exit code, once normally
 * and then with a missing resource or a display that refuses windows. RunProgram returns only when
 * the program has ended, so each test sets up its input, watchers and captures beforehand and
 * examines what is left afterwards. Failed starts are expected to return 0 as well; they are told
 * apart by the error box or the text on stderr, and by Form1 being null.
 */
#include "vcl/startup/Startup.h"

#include "app/Unit1.h"
#include "app/WinMain.h"
#include "support/MessageBoxWatcher.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/EmbeddedResources.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vcl;

namespace {

const ProgramInfo info{"glyphstrip", "glyphstrip", "--any -arguments at all"};

// The embedded resources less the named one.
ResourceTable Without(const ResourceId& name) {
    // A copy, so the shared embedded table stays whole for the other tests. The manifest is
    // carried over, leaving the named entry as the only difference.
    std::vector<ResourceEntry> entries = EmbeddedResources().Entries();
    std::erase_if(entries, [&](const ResourceEntry& e) { return e.Name == name; });
    return ResourceTable(entries, EmbeddedResources().Manifest());
}

// A window system whose windows cannot be made: by default it throws something that is not an
// exception object of the platform.
class NoWindowsSystem final : public wsi::WindowSystem {
public:
    std::unique_ptr<wsi::Window> CreateWindow(const wsi::WindowParams&) override {
        // Expected to throw; the return after it only serves a refuse that comes back.
        refuse();
        return nullptr;
    }
    // Events, clock and measurements come from a working headless display, so making windows is
    // the one thing that fails.
    std::optional<wsi::Event> WaitEvent(std::optional<wsi::Millis> d) override {
        return inner.WaitEvent(d);
    }
    std::optional<wsi::Event> PollEvent() override { return inner.PollEvent(); }
    wsi::Millis Now() const override { return inner.Now(); }
    int PixelsPerInch() const override { return inner.PixelsPerInch(); }
    gdi::SIZE ScreenSize() const override { return inner.ScreenSize(); }

    wsi::HeadlessWindowSystem inner;
    std::function<void()> refuse = [] { throw 42; };
};

} // namespace

TEST(StartupTest, ShowsFormOneAndClosingEndsWithExitCodeZero) {
    wsi::HeadlessWindowSystem screen;
    const MessageBoxWatcher boxes(screen);
    // Queued before the start, because the call below does not return until something closes the
    // form.
    screen.PushAt(1000, {wsi::Event::Kind::CloseRequested});
    EXPECT_EQ(RunProgram(screen, EmbeddedResources(), WinMain, info), 0);

    ASSERT_EQ(screen.Windows().size(), 1u);
    // The display keeps a window's record after the window is closed, so its caption, size and
    // icon can still be read here.
    const wsi::HeadlessWindowRecord& window = *screen.Windows().front();
    EXPECT_EQ(window.Caption(), "Form1");
    EXPECT_EQ(window.ClientSize(), (gdi::SIZE{572, 54}));
    EXPECT_TRUE(window.IsShown());
    EXPECT_TRUE(window.Resizable());
    ASSERT_TRUE(window.Icon().has_value());
    EXPECT_EQ(window.Icon()->Width, 32);
    EXPECT_FALSE(window.IsOpen()) << "shutdown destroys the form and its window";
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(StartupTest, MissingStoredLayoutShowsOneErrorBoxAndNoOtherWindow) {
    wsi::HeadlessWindowSystem screen;
    const MessageBoxWatcher boxes(screen);
    const ResourceTable resources = Without("TFORM1");
    EXPECT_EQ(RunProgram(screen, resources, WinMain, info), 0);

    const std::vector<MessageBoxRecord> expected{
        {"glyphstrip", "Resource TFORM1 not found", vcl::mtError}};
    EXPECT_EQ(boxes.Boxes(), expected);
    // Windows may have been made without being shown; the rule is that the dialogs are shown and
    // the others are not.
    for (const wsi::HeadlessWindowRecord* window : screen.Windows())
        EXPECT_EQ(window->IsShown(), window->Role() == wsi::WindowRole::Dialog)
            << window->Caption();
    EXPECT_EQ(Form1, nullptr);
}

// Where no window can be made, not even the box's, its title and text go to stderr.
TEST(StartupTest, ErrorsThatNoBoxCanShowAreWrittenOnStandardError) {
    // An int carries no message, so only the title, the separator and the line end are written; a
    // standard exception adds its text.
    const struct {
        std::function<void()> Refuse;
        std::string Written;
    } cases[] = {
        {[] { throw 42; }, "glyphstrip: \n"},
        {[] { throw std::runtime_error("cannot create a window: out of memory"); },
         "glyphstrip: cannot create a window: out of memory\n"},
    };
    for (const auto& c : cases) {
        NoWindowsSystem screen;
        screen.refuse = c.Refuse;
        // Googletest allows one capture of stderr at a time, so each pass ends its own by fetching
        // the text before the next begins.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunProgram(screen, EmbeddedResources(), WinMain, info), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.Written);
        EXPECT_EQ(Form1, nullptr);
    }
}
