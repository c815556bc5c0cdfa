// The platform's message box, on the headless screen: a modal dialog over its owner while the
// program goes on ticking and painting.
#include "support/MessageBoxWatcher.h"
#include "support/TickingForm.h"
#include "vcl/forms/TApplication.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/Startup.h"

#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace vcl;

namespace {

constexpr gdi::COLORREF ErrorRed = gdi::RGB(232, 17, 35);

wsi::Event KeyEvent(wsi::Event::Kind type, wsi::Key key) {
    return {.Type = type, .KeyCode = key};
}

class MessageBoxTest : public ::testing::Test {
protected:
    // A person who reads each box for a second before pressing Return.
    static constexpr wsi::Millis ReadingTime = 1000;

    void SetUp() override {
        platform_ =
            std::make_unique<PlatformScope>(screen_, resources_, ProgramInfo{"ticking", "", ""});
        Application->CreateForm(form_);
    }
    void TearDown() override { platform_.reset(); }

    // Runs the program until the clock reaches `end`, where its window is closed.
    void RunUntil(wsi::Millis end) {
        screen_.PushAt(end,
                       {.Type = wsi::Event::Kind::CloseRequested, .Target = FormWindow().Handle()});
        Application->Run();
    }

    wsi::HeadlessWindowRecord& FormWindow() const { return *screen_.Windows().front(); }
    std::vector<wsi::HeadlessWindowRecord*> BoxWindows() const {
        std::vector<wsi::HeadlessWindowRecord*> boxes;
        for (wsi::HeadlessWindowRecord* window : screen_.Windows())
            if (window->Role() == wsi::WindowRole::Dialog)
                boxes.push_back(window);
        return boxes;
    }

    wsi::HeadlessWindowSystem screen_;
    MessageBoxWatcher boxes_{screen_, ReadingTime};
    ResourceTable resources_;
    std::unique_ptr<PlatformScope> platform_;
    TickingForm* form_ = nullptr;
};

} // namespace

TEST_F(MessageBoxTest, AFailedTickShowsTheErrorBoxWhileTheFormKeepsTicking) {
    RunUntil(2100);

    const std::vector<MessageBoxRecord> expected{{"ticking", "Tick 1 failed.", mtError}};
    EXPECT_EQ(boxes_.Boxes(), expected);
    EXPECT_EQ(form_->Ticks(), 10) << "every 200 ms, also while the box was up";
    EXPECT_EQ(FormWindow().Screen().GetPixel(5, 5), ColorToRGB(TickingForm::Even))
        << "the form painted its tenth tick";

    const std::vector<wsi::HeadlessWindowRecord*> windows = BoxWindows();
    ASSERT_EQ(windows.size(), 1u);
    const wsi::HeadlessWindowRecord& box = *windows.front();
    EXPECT_EQ(box.Caption(), "ticking");
    EXPECT_FALSE(box.Resizable());
    EXPECT_FALSE(box.IsOpen()) << "Return dismissed it";
    // The icon's centre, 12 pixels in and 16 more to the middle of its 32.
    EXPECT_EQ(box.Screen().GetPixel(28, 14), ErrorRed);
    EXPECT_EQ(box.Screen().GetPixel(28, 28), gdi::RGB(255, 255, 255)) << "the cross";
}

TEST_F(MessageBoxTest, ErrorsWhileABoxIsUpAreShownAfterItOneAtATimeInTheirOrder) {
    form_->SetFailingTicks(3);
    RunUntil(4100);

    const std::vector<MessageBoxRecord> expected{{"ticking", "Tick 1 failed.", mtError},
                                                 {"ticking", "Tick 2 failed.", mtError},
                                                 {"ticking", "Tick 3 failed.", mtError}};
    EXPECT_EQ(boxes_.Boxes(), expected);
    const std::vector<wsi::HeadlessWindowRecord*> windows = BoxWindows();
    ASSERT_EQ(windows.size(), 3u);
    for (std::size_t i = 1; i < windows.size(); ++i)
        EXPECT_GT(windows[i]->ShownOrder(), windows[i - 1]->ShownOrder());
    EXPECT_EQ(form_->Ticks(), 20);
}

// How many failures a box's text stands for: itself and the repeats it counts as
// "(and N more time[s])" after `separator`.
int FailuresIn(const std::string& text, const std::string& separator = "") {
    const std::string opening = separator + "(and ";
    const std::size_t at = text.rfind(opening);
    if (at == std::string::npos)
        return 1;
    const std::size_t digits = at + opening.size();
    std::size_t end = digits;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
        ++end;
    if (end == digits || text.compare(end, 6, " more ") != 0)
        return 1;
    return 1 + std::stoi(text.substr(digits, end - digits));
}

TEST_F(MessageBoxTest, RepeatsOfAnErrorWhileItsBoxIsUpAreCountedInOneBoxAfterIt) {
    form_->SetFailingTicks(1000);
    form_->SetFailure("The same failure.");
    testing::internal::CaptureStderr();
    RunUntil(10'100);
    const std::string written = testing::internal::GetCapturedStderr();

    // A box a second, as the person reads them: each counts what failed while the one before
    // was up, and the one waiting at the end is written out with its count.
    int failures = 0;
    for (const MessageBoxRecord& box : boxes_.Boxes()) {
        EXPECT_EQ(box.Text.rfind("The same failure.", 0), 0u) << box.Text;
        failures += FailuresIn(box.Text);
    }
    EXPECT_LE(boxes_.Boxes().size(), 11u);
    if (!written.empty())
        failures += FailuresIn(written, "\\x0a\\x0a");
    EXPECT_EQ(failures, form_->Ticks()) << "nothing lost: " << written;
    EXPECT_EQ(form_->Ticks(), 50);
}

TEST_F(MessageBoxTest, ClicksOnTheFormAreDroppedWhileTheBoxIsUp) {
    const auto clickButton = [&](wsi::Millis when) {
        const gdi::RECT bounds = form_->Button()->BoundsRect();
        const wsi::Event press{.Type = wsi::Event::Kind::MouseDown,
                               .Target = FormWindow().Handle(),
                               .X = bounds.left + 5,
                               .Y = bounds.top + 5,
                               .Shift = wsi::LeftButtonDown};
        wsi::Event release = press;
        release.Type = wsi::Event::Kind::MouseUp;
        release.Shift = 0;
        screen_.PushAt(when, press);
        screen_.PushAt(when, release);
    };
    clickButton(500);  // the box of the first tick is up from 200 to 1200
    clickButton(1500); // and gone
    RunUntil(2000);
    EXPECT_EQ(form_->Clicks(), 1);
}

// Keys and the window's close end the box as its OK button does.
TEST(MessageBoxKeys, ReturnSpaceEscapeAndCloseEachDismissTheBox) {
    const wsi::Event dismissals[] = {
        KeyEvent(wsi::Event::Kind::KeyDown, wsi::Key::Return),
        KeyEvent(wsi::Event::Kind::KeyUp, wsi::Key::Space),
        KeyEvent(wsi::Event::Kind::KeyDown, wsi::Key::Escape),
        {.Type = wsi::Event::Kind::CloseRequested},
    };
    for (const wsi::Event& dismissal : dismissals) {
        wsi::HeadlessWindowSystem screen;
        const ResourceTable resources;
        const PlatformScope platform(screen, resources, ProgramInfo{"boxes", "", ""});
        // Space clicks when it is let go after a press.
        wsi::Event press = dismissal;
        press.Type = wsi::Event::Kind::KeyDown;
        if (dismissal.Type == wsi::Event::Kind::KeyUp)
            screen.PushAt(500, press);
        screen.PushAt(500, dismissal);
        Application->MessageBox("Saved.", "boxes", mtInformation);
        EXPECT_EQ(screen.Now(), 500) << int(dismissal.Type) << " ended it";
        ASSERT_EQ(screen.Windows().size(), 1u);
        EXPECT_FALSE(screen.Windows().front()->IsOpen());
    }
}

// A message that reaches stderr (no box can be shown any more) is escaped as everything else
// the program writes: no byte of it can drive a terminal or turn text around.
TEST(MessageBoxStderr, ABoxWrittenOutIsPrintableText) {
    wsi::HeadlessWindowSystem screen;
    const ResourceTable resources;
    const PlatformScope platform(screen, resources, ProgramInfo{"boxes", "", ""});
    Application->Terminate();
    testing::internal::CaptureStderr();
    Application->MessageBox("\x1b]0;retitled\x07 \x1b[2J \xff\xfe \u202e"
                            "txet",
                            "boxes\x1b[31m", mtError);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "boxes\\x1b[31m: \\x1b]0;retitled\\x07 \\x1b[2J \\xff\\xfe "
                       "\\xe2\\x80\\xaetxet\n");
}

// A message too long for a small screen (a screen shrunk at run time, 640 x 480): the box still
// fits it, and OK lies at its bottom, where a click reaches it.
TEST(MessageBoxScreen, ABoxOfALongMessageFitsTheScreenWithOKOnIt) {
    wsi::HeadlessWindowSystem screen({.ScreenWidth = 640, .ScreenHeight = 480});
    const ResourceTable resources;
    const PlatformScope platform(screen, resources, ProgramInfo{"boxes", "", ""});
    std::string message;
    for (int line = 1; line <= 60; ++line)
        message += "line " + std::to_string(line) + "\n";
    gdi::SIZE shown;
    Screen().OnActiveFormChange = [&](TObject*) {
        for (wsi::HeadlessWindowRecord* window : screen.Windows()) {
            if (window->Role() != wsi::WindowRole::Dialog || !window->IsOpen())
                continue;
            shown = window->ClientSize();
            // OK's centre: half the width across, its strip's padding and half its height up.
            wsi::Event click{.Type = wsi::Event::Kind::MouseDown,
                             .Target = window->Handle(),
                             .X = shown.cx / 2,
                             .Y = shown.cy - 10 - 23 / 2,
                             .Shift = wsi::LeftButtonDown};
            screen.PushAt(500, click);
            click.Type = wsi::Event::Kind::MouseUp;
            click.Shift = 0;
            screen.PushAt(500, click);
        }
    };
    // Should the click miss, Return ends the box later.
    screen.PushAt(2000, KeyEvent(wsi::Event::Kind::KeyDown, wsi::Key::Return));
    Application->MessageBox(message, "boxes", mtError);
    Screen().OnActiveFormChange = nullptr;
    EXPECT_LE(shown.cy, 480);
    EXPECT_LE(shown.cx, 640);
    EXPECT_EQ(screen.Now(), 500) << "the click on OK ended the box";
}
