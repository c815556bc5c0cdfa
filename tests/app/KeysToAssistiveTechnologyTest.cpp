// Keys reach assistive technology before the program: each press and release is offered to the
// bridge first; one it drops never reaches the form, and while it waits for a listener's answer
// that key and all input after it wait, in order, and the rest of the loop goes on.
#include "app/Unit1.h"
#include "strip/ODrawPanel.h"
#include "support/Button1.h"
#include "support/StripPanel.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TTimer.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using vcl::KeyVerdict;
using Kind = wsi::Event::Kind;

namespace {

// A bridge that answers each key with the next verdict of its script (Pass once it runs out)
// and records the kinds of the keys it was offered.
class JudgingBridge final : public vcl::AccessibilityBridge {
public:
    void Changed(const vcl::TControl&, vcl::AccessibleChange) override {}
    void FocusMoved() override {}
    void Destroyed(const vcl::TControl&) override {}
    void DispatchEnded() override {}
    KeyVerdict OfferKey(const wsi::Event& key) override {
        Offered.push_back(key.Type);
        if (Script.empty())
            return KeyVerdict::Pass;
        const KeyVerdict verdict = Script.front();
        Script.pop_front();
        return verdict;
    }

    std::deque<KeyVerdict> Script;
    std::vector<Kind> Offered;
};

class KeysToAssistiveTechnologyTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform_ = std::make_unique<vcl::PlatformScope>(
            screen_, vcl::EmbeddedResources(), vcl::ProgramInfo{"glyphstrip", "", ""}, [this] {
                auto made = std::make_unique<JudgingBridge>();
                bridge_ = made.get();
                return made;
            });
        vcl::Application->CreateForm(Form1);
        Form1->Show();
        Settle();
        ASSERT_NE(bridge_, nullptr);
    }

    void TearDown() override {
        platform_.reset();
        Form1 = nullptr;
    }

    void Settle() { vcl::Application->ProcessMessages(); }
    // Space on the focused Button1 clicks it: the strip fills.
    bool Clicked() const { return !StripPanelOf(*Form1).Glyphs.empty(); }

    wsi::HeadlessWindowSystem screen_;
    std::unique_ptr<vcl::PlatformScope> platform_;
    JudgingBridge* bridge_ = nullptr;
};

struct VerdictCase {
    const char* What;
    std::deque<KeyVerdict> Script;
    bool Clicks;
};

TEST_F(KeysToAssistiveTechnologyTest, APressAndReleaseReachTheFormUnlessDropped) {
    const std::vector<VerdictCase> cases = {
        {"both pass", {KeyVerdict::Pass, KeyVerdict::Pass}, true},
        {"the press dropped", {KeyVerdict::Drop, KeyVerdict::Pass}, false},
        {"the release dropped", {KeyVerdict::Pass, KeyVerdict::Drop}, false},
    };
    for (const VerdictCase& c : cases) {
        TearDown();
        SetUp();
        bridge_->Script = c.Script;
        screen_.PressKey(wsi::Key::Space);
        Settle();
        EXPECT_EQ(bridge_->Offered, (std::vector<Kind>{Kind::KeyDown, Kind::KeyUp})) << c.What;
        EXPECT_EQ(Clicked(), c.Clicks) << c.What;
    }
}

TEST_F(KeysToAssistiveTechnologyTest, AKeyWaitingForItsAnswerHoldsTheInputBehindItInOrder) {
    bridge_->Script = {KeyVerdict::Wait};
    screen_.PressKey(wsi::Key::Space);
    ClickButton1(screen_);
    Settle();
    EXPECT_EQ(bridge_->Offered, std::vector<Kind>{Kind::KeyDown}) << "the release waits unseen";
    EXPECT_FALSE(Clicked()) << "neither the key nor the mouse click behind it went on";

    vcl::Application->KeyDecided(false);
    Settle();
    EXPECT_EQ(bridge_->Offered, (std::vector<Kind>{Kind::KeyDown, Kind::KeyUp}));
    EXPECT_TRUE(Clicked());
}

TEST_F(KeysToAssistiveTechnologyTest, AConsumedKeyIsDropped) {
    bridge_->Script = {KeyVerdict::Wait};
    screen_.PressKey(wsi::Key::Space);
    Settle();
    vcl::Application->KeyDecided(true);
    Settle();
    EXPECT_EQ(bridge_->Offered, (std::vector<Kind>{Kind::KeyDown, Kind::KeyUp}));
    EXPECT_FALSE(Clicked()) << "a release without its press clicks nothing";
}

TEST_F(KeysToAssistiveTechnologyTest, TheTimerTicksWhileAKeyWaits) {
    bridge_->Script = {KeyVerdict::Wait};
    screen_.PressKey(wsi::Key::Space);
    Form1->Timer1->SetEnabled(true);
    screen_.Advance(200);
    Settle();
    EXPECT_TRUE(Clicked()) << "the tick rebuilt the strip";
    EXPECT_EQ(bridge_->Offered, std::vector<Kind>{Kind::KeyDown});
}

} // namespace
