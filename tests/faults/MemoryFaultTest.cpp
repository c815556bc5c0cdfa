// The refresh command when memory runs out, through a failing operator new.
#include "FailingAllocator.h"
#include "support/Button1.h"
#include "support/ProgramFixture.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

constexpr gdi::COLORREF White = gdi::RGB(255, 255, 255);

class MemoryFaultTest : public ProgramFixture {
protected:
    void TearDown() override {
        FailingAllocator::Disarm();
        ProgramFixture::TearDown();
    }
    const std::string BadAlloc = std::bad_alloc().what();
};

// Where a first click stands after its one allocation failed: the error box, and whatever the
// command had done up to there kept as it was.
void ExpectStoppedCleanly(const MessageBoxWatcher& boxes) {
    ASSERT_LE(boxes.Boxes().size(), 1u);
    ASSERT_NE(Form1, nullptr);
    ASSERT_TRUE(Form1->IsShown());
}

} // namespace

// Glyphs grows by doubling, so the ninth record is the one that needs room for sixteen.
TEST_F(MemoryFaultTest, AnAppendThatRunsOutStopsTheCommandAtThatRecord) {
    FailingAllocator::FailSize(16 * sizeof(ODrawPanel::Item));
    ClickButton();
    FailingAllocator::Disarm();
    ASSERT_TRUE(FailingAllocator::Failed());

    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].Text, BadAlloc);
    const ODrawPanel& panel = Panel();
    ASSERT_EQ(panel.Glyphs.size(), 8u) << "the records appended before the failure stay";
    for (const ODrawPanel::Item& item : panel.Glyphs) {
        EXPECT_EQ(item.FontSize, 9) << "no size was set after the failing append";
        EXPECT_EQ(item.Color, vcl::TColor(0));
        EXPECT_EQ(item.BoxWidth, 0) << "the full list was never drawn";
    }
    EXPECT_FALSE(Form1->Timer1->Enabled()) << "the timer stays as it was";
    const gdi::Surface& picture = panel.Bitmap->Surface();
    ASSERT_EQ(picture.Width(), 450);
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            ASSERT_EQ(picture.GetPixel(x, y), White) << x << "," << y;

    ClickButton();
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(Panel().Glyphs.size(), 17u);
    EXPECT_TRUE(Form1->Timer1->Enabled());
}

TEST_F(MemoryFaultTest, AnAppendThatRunsOutWhileTickingLeavesTheTimerRunning) {
    ClickButton();
    Panel().Glyphs.clear();
    Panel().Glyphs.shrink_to_fit(); // so that the next command grows the list again
    FailingAllocator::FailSize(4 * sizeof(ODrawPanel::Item));
    Wait(200);
    FailingAllocator::Disarm();
    ASSERT_TRUE(FailingAllocator::Failed());
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].Text, BadAlloc);
    EXPECT_EQ(Panel().Glyphs.size(), 2u);
    EXPECT_TRUE(Form1->Timer1->Enabled());

    Wait(200);
    EXPECT_EQ(Panel().Glyphs.size(), 17u);
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
}

// Every allocation of a first click in turn fails: each run ends with at most one error box and
// a program that a second click brings to the full strip.
TEST(MemoryFaultSweep, AnyFailingAllocationOfAClickLeavesAWorkingProgram) {
    long failing = 1;
    for (;; ++failing) {
        SCOPED_TRACE("allocation " + std::to_string(failing) + " of the click fails");
        wsi::HeadlessWindowSystem screen;
        const MessageBoxWatcher boxes(screen);
        {
            const vcl::PlatformScope platform(screen, vcl::EmbeddedResources(),
                                              vcl::ProgramInfo{"glyphstrip", "", ""});
            vcl::Application->CreateForm(Form1);
            Form1->Show();
            vcl::Application->ProcessMessages();
            ClickButton1(screen); // scripted before arming: only the program's allocations count
            FailingAllocator::FailAfter(failing);
            vcl::Application->ProcessMessages();
            FailingAllocator::Disarm();
            ExpectStoppedCleanly(boxes);
            const std::size_t errors = boxes.Boxes().size();
            ClickButton1(screen);
            vcl::Application->ProcessMessages();
            EXPECT_EQ(boxes.Boxes().size(), errors);
            EXPECT_EQ(StripPanelOf(*Form1).Glyphs.size(), 17u);
            EXPECT_TRUE(Form1->Timer1->Enabled());
        }
        Form1 = nullptr;
        if (!FailingAllocator::Failed())
            break;
    }
    EXPECT_GT(failing, 17) << "the click allocates at least once per record";
    std::printf("a first click makes %ld allocations\n", failing - 1);
}
