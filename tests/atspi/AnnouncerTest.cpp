// What the real program announces to assistive technology as a person uses it: only what really
// changed, once per dispatch.
#include "atspi/Announcer.h"

#include "support/ProgramFixture.h"
#include "support/SampleText.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using atspi::AccessibleEvent;
using Kind = AccessibleEvent::Kind;

namespace {

// A bridge that hands what the component library reports to an Announcer and keeps what it
// says at the end of each dispatch.
class RecordingBridge final : public vcl::AccessibilityBridge {
public:
    void Changed(const vcl::TControl& control, vcl::AccessibleChange change) override {
        announcer_.Note(control, change);
    }
    void FocusMoved() override { announcer_.NoteFocus(); }
    void Destroyed(const vcl::TControl& control) override { announcer_.Forget(control); }
    void DispatchEnded() override {
        for (const AccessibleEvent& event : announcer_.Collect())
            Said.push_back(event);
    }

    std::vector<AccessibleEvent> Said;

private:
    atspi::Announcer announcer_;
};

class AnnouncerTest : public ProgramFixture {
protected:
    void SetUp() override {
        platform_ = std::make_unique<vcl::PlatformScope>(
            screen_, vcl::EmbeddedResources(), vcl::ProgramInfo{"glyphstrip", "", ""}, [this] {
                auto bridge = std::make_unique<RecordingBridge>();
                bridge_ = bridge.get();
                return bridge;
            });
        vcl::Application->CreateForm(Form1);
        Form1->Show();
        Settle();
        ASSERT_NE(bridge_, nullptr);
    }

    std::vector<Kind> Kinds() const {
        std::vector<Kind> kinds;
        for (const AccessibleEvent& event : bridge_->Said)
            kinds.push_back(event.Type);
        return kinds;
    }

    RecordingBridge* bridge_ = nullptr;
};

TEST_F(AnnouncerTest, NothingIsSaidOfWhatWasThereWhenTheBridgeStarted) {
    EXPECT_TRUE(bridge_->Said.empty());
}

TEST_F(AnnouncerTest, ARefreshSaysTheTextOnceAndTicksThatOnlyRecolourSayNothing) {
    ClickButton();
    ASSERT_EQ(bridge_->Said.size(), 1u);
    const AccessibleEvent& inserted = bridge_->Said.front();
    EXPECT_EQ(inserted.Type, Kind::TextInserted);
    EXPECT_EQ(inserted.Source, &Panel());
    EXPECT_EQ(inserted.Offset, 0);
    EXPECT_EQ(inserted.Length, int(SampleText.size()));
    EXPECT_EQ(inserted.Text, SampleCodePoints());

    const std::vector<vcl::TColor> before = Colours();
    Wait(1000);
    EXPECT_NE(Colours(), before) << "five ticks recoloured the strip";
    EXPECT_EQ(bridge_->Said.size(), 1u);
}

TEST_F(AnnouncerTest, HoveringAnotherGlyphMovesTheCaretOnceAndTheSameGlyphSaysNothing) {
    ClickButton();
    bridge_->Said.clear();
    const ODrawPanel::Item& fourth = Panel().Glyphs[3];
    screen_.MouseMove(fourth.BoxLeft + 1, 5);
    screen_.MouseMove(fourth.BoxLeft + 2, 6);
    Settle();
    ASSERT_EQ(Kinds(), std::vector<Kind>{Kind::CaretMoved});
    EXPECT_EQ(bridge_->Said.front().Offset, 3);
}

TEST_F(AnnouncerTest, AResizeSaysTheFormsNewBoundsOnTheScreen) {
    Window().SetScreenOrigin({100, 50});
    screen_.Resize(600, 200);
    Settle();
    ASSERT_EQ(Kinds(), std::vector<Kind>{Kind::BoundsChanged});
    EXPECT_EQ(bridge_->Said.front().Source, Form1);
    EXPECT_EQ(bridge_->Said.front().Bounds, (gdi::RECT{100, 50, 700, 250}));
}

TEST_F(AnnouncerTest, AModalFormIsAddedAndActivatedWithItsFocusAndFormOneGetsItBackAfter) {
    vcl::TForm dialog(nullptr);
    dialog.SetBorderStyle(vcl::bsDialog);
    vcl::TButton* ok = new vcl::TButton(&dialog);
    ok->SetParent(&dialog);
    ok->SetModalResult(vcl::mrOk);
    std::vector<Kind> whileUp;
    vcl::Application->Post([&] { dialog.ShowModal(); });
    vcl::Application->Post([&] {
        whileUp = Kinds();
        ok->Click();
    });
    Settle();

    EXPECT_EQ(whileUp, (std::vector<Kind>{Kind::ChildAdded, Kind::StateChanged, Kind::Deactivated,
                                          Kind::StateChanged, Kind::Activated, Kind::StateChanged,
                                          Kind::StateChanged, Kind::StateChanged, Kind::Focused}));
    const std::vector<AccessibleEvent>& said = bridge_->Said;
    EXPECT_EQ(said[0].Child, &dialog);
    EXPECT_EQ(said[1].State, "showing");
    EXPECT_EQ(said[2].Source, Form1);
    EXPECT_EQ(said[4].Source, &dialog);
    EXPECT_EQ(said[6].Source, Form1->Button1) << "Button1 loses the focus";
    EXPECT_EQ(said[7].Source, ok);
    EXPECT_TRUE(said[7].On);
    ASSERT_GE(said.size(), whileUp.size() + 3);
    const AccessibleEvent& back = said[whileUp.size() + 2];
    EXPECT_EQ(back.Type, Kind::Activated);
    EXPECT_EQ(back.Source, Form1);
}

} // namespace
