// What the real program announces to assistive technology as a person uses it: only what really
// changed, once per dispatch.
#include "atspi/Announcer.h"

#include "atspi/ApplicationHost.h"
#include "support/ProgramFixture.h"
#include "support/SampleText.h"
#include "vcl/controls/TButton.h"
#include "vcl/controls/TLabel.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using atspi::AccessibleEvent;
using Kind = AccessibleEvent::Kind;

namespace {

// A bridge that hands what the component library reports to an Announcer and keeps what it
// says at the end of each dispatch.
class RecordingBridge final : public vcl::AccessibilityBridge {
public:
    // Changes are only noted here and nothing is recorded yet. What to say is decided when the
    // dispatch ends, so a change undone within the same dispatch leaves no event.
    void Changed(const vcl::TControl& control, vcl::AccessibleChange change) override {
        announcer_.Note(control, change);
    }
    void FocusMoved() override { announcer_.NoteFocus(); }
    // The control is about to be gone, so the announcer must let go of it before the next Collect.
    void Destroyed(const vcl::TControl& control) override { announcer_.Forget(control); }
    void DispatchEnded() override {
        for (const AccessibleEvent& event : announcer_.Collect())
            Said.push_back(event);
    }

    // Events keep plain pointers to controls and may outlive them, so tests compare those
    // addresses and must not follow them once a control is destroyed.
    std::vector<AccessibleEvent> Said;

private:
    // Declared before announcer_, which is constructed from it; members are built in this order
    // and destroyed in reverse. It also needs the Application to exist when the bridge is made.
    atspi::ApplicationHost host_{*vcl::Application};
    atspi::Announcer announcer_{host_};
};

// Runs the program with a RecordingBridge in place. Each test causes a change, lets it be
// dispatched with Settle and compares what the bridge recorded, clearing Said first where earlier
// events would get in the way.
class AnnouncerTest : public ProgramFixture {
protected:
    // Replaces the base's set-up without calling it, because the bridge's factory has to be handed
    // over when the platform is created.
    void SetUp() override {
        platform_ = std::make_unique<vcl::PlatformScope>(
            screen_, vcl::EmbeddedResources(), vcl::ProgramInfo{"glyphstrip", "", ""}, [this] {
                auto bridge = std::make_unique<RecordingBridge>();
                // The platform takes ownership of the bridge, so the test keeps a plain pointer,
                // valid only as long as platform_ lives.
                bridge_ = bridge.get();
                return bridge;
            });
        vcl::Application->CreateForm(Form1);
        Form1->Show();
        Settle();
        // The factory is the only place that sets the pointer, so this stops the test if no bridge
        // was ever asked for.
        ASSERT_NE(bridge_, nullptr);
    }

    // What one event said, in brief.
    struct Told {
        // Leaves out offsets, texts, bounds and children, so that a whole sequence of events can
        // be compared at once. Tests that care about those read the event itself.
        Kind Type;
        const vcl::TControl* Source;
        std::string State;
        bool On = false;
        friend bool operator==(const Told&, const Told&) = default;
        // Lets a failed comparison print readable values; the control appears as an address and is
        // not followed.
        friend std::ostream& operator<<(std::ostream& out, const Told& told) {
            return out << int(told.Type) << " " << told.Source << " " << told.State << " "
                       << told.On;
        }
    };

    std::vector<Told> Said() const {
        std::vector<Told> said;
        for (const AccessibleEvent& event : bridge_->Said)
            said.push_back({event.Type, event.Source, event.State, event.On});
        return said;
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

// The first click puts the sample text into an empty strip, one insertion at offset 0 that covers
// it whole. The ticks change only colours, so the count stays at one.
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
    // Drops the text insertion caused by the click, so that only the effect of the moves is left.
    bridge_->Said.clear();
    const ODrawPanel::Item& fourth = Panel().Glyphs[3];
    // Both moves land on the glyph with index 3. The first takes the caret there, to offset 3, and
    // the second changes nothing.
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
    // Bounds are in screen coordinates: the origin 100,50 plus the new size 600 by 200 gives a
    // right edge of 700 and a bottom of 250.
    EXPECT_EQ(bridge_->Said.front().Bounds, (gdi::RECT{100, 50, 700, 250}));
}

// What a change made by the program after the bridge started says, whichever control made it.
TEST_F(AnnouncerTest, ACaptionOrVisibilityChangedAfterStartSaysItsChangeAndNothingElse) {
    struct Case {
        // Said lists the expected events with a null source; Source finds the control, which the
        // loop then fills in. Name is the text expected in the first event, and an empty one means
        // that no text is checked.
        const char* What;
        std::function<void(TForm1&)> Change;
        std::function<const vcl::TControl*(TForm1&)> Source;
        std::vector<Told> Said;
        std::u32string Name;
    };
    const auto button1 = [](TForm1& form) -> const vcl::TControl* { return form.Button1; };
    const auto form1 = [](TForm1& form) -> const vcl::TControl* { return &form; };
    const std::vector<Case> cases = {
        {"a button's caption",
         [](TForm1& form) { form.Button1->SetCaption(u"Again"); },
         button1,
         {{Kind::NameChanged, nullptr, ""}},
         U"Again"},
        {"the form's caption",
         [](TForm1& form) { form.SetCaption(u"Glyphs \u00e9"); },
         form1,
         {{Kind::NameChanged, nullptr, ""}},
         U"Glyphs \u00e9"},
        {"a button hidden",
         [](TForm1& form) { form.Button1->SetVisible(false); },
         button1,
         {{Kind::StateChanged, nullptr, "focusable", false},
          {Kind::StateChanged, nullptr, "showing", false},
          {Kind::StateChanged, nullptr, "visible", false}},
         U""},
        {"a caption changed and changed back",
         [](TForm1& form) {
             const vcl::UnicodeString caption = form.Button1->Caption();
             form.Button1->SetCaption(u"Again");
             form.Button1->SetCaption(caption);
         },
         button1,
         {},
         U""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        bridge_->Said.clear();
        // Posted rather than called directly, so that the change happens inside a dispatch and is
        // collected at its end.
        vcl::Application->Post([&] { c.Change(*Form1); });
        Settle();
        std::vector<Told> expected = c.Said;
        for (Told& told : expected)
            told.Source = c.Source(*Form1);
        EXPECT_EQ(Said(), expected);
        if (!c.Name.empty() && !bridge_->Said.empty()) {
            EXPECT_EQ(bridge_->Said.front().Text, c.Name);
        }
    }
}

TEST_F(AnnouncerTest, AControlJoiningOrLeavingAFormAfterStartSaysItsPlaceAmongTheChildren) {
    // A new control goes to the end of the list, so the count beforehand is the index it will
    // have: with Button1 and the panel there, 2.
    const int count = Form1->ControlCount();
    // Made without an owner, so the unique_ptr alone decides when the label is destroyed; the form
    // is only its parent.
    auto label = std::make_unique<vcl::TLabel>(nullptr);
    const vcl::TControl* added = label.get();
    vcl::Application->Post([&] { label->SetParent(Form1); });
    Settle();
    ASSERT_EQ(Kinds(), std::vector<Kind>{Kind::ChildAdded});
    EXPECT_EQ(bridge_->Said.front().Source, Form1);
    EXPECT_EQ(bridge_->Said.front().Child, added);
    EXPECT_EQ(bridge_->Said.front().Offset, count);

    bridge_->Said.clear();
    // Destroying the label takes it out of the form. The removal is reported with the index it
    // had, and added is a dangling pointer from here on.
    vcl::Application->Post([&] { label.reset(); });
    Settle();
    ASSERT_EQ(Kinds(), std::vector<Kind>{Kind::ChildRemoved});
    EXPECT_EQ(bridge_->Said.front().Source, Form1);
    EXPECT_EQ(bridge_->Said.front().Child, added) << "compared by its address alone";
    EXPECT_EQ(bridge_->Said.front().Offset, count);

    bridge_->Said.clear();
    auto dialog = std::make_unique<vcl::TForm>(nullptr);
    // The button belongs to the dialog, which deletes it. The dialog is never shown, and settling
    // before it is reset puts the button's arrival and the dialog's end in separate dispatches.
    vcl::Application->Post([&] { (new vcl::TButton(dialog.get()))->SetParent(dialog.get()); });
    Settle();
    vcl::Application->Post([&] { dialog.reset(); });
    Settle();
    EXPECT_TRUE(bridge_->Said.empty()) << "a form that goes takes its children without a word";
}

TEST_F(AnnouncerTest, AModalFormIsAddedAndActivatedWithItsFocusAndFormOneGetsItBackAfter) {
    auto owned = std::make_unique<vcl::TForm>(nullptr);
    vcl::TForm* dialog = owned.get();
    dialog->SetBorderStyle(vcl::bsDialog);
    vcl::TButton* ok = new vcl::TButton(dialog);
    ok->SetParent(dialog);
    ok->SetModalResult(vcl::mrOk);
    std::vector<Told> whileUp;
    // ShowModal returns only after the dialog is answered, so the reset behind it waits until
    // then. Meanwhile the calls posted below run in the dialog's own loop.
    vcl::Application->Post([&] {
        dialog->ShowModal();
        owned.reset();
    });
    // The box is up once its window has the focus and it has been painted.
    vcl::Application->Post([&] {
        // The inner call goes to the back of the queue, which lets the work caused by showing the
        // dialog finish first. It then saves what was said so far, clears the record and clicks
        // the button whose result ends ShowModal.
        vcl::Application->Post([&] {
            whileUp = Said();
            bridge_->Said.clear();
            ok->Click();
        });
    });
    Settle();

    const vcl::TControl* button1 = Form1->Button1;
    // The order matters: the old form gives up its active and focused states before the dialog
    // gains them. The first event has no source control, since the dialog is added to the
    // application itself. By now dialog and ok are destroyed, and only their addresses are
    // compared.
    EXPECT_EQ(whileUp, (std::vector<Told>{
                           {Kind::ChildAdded, nullptr, ""},
                           {Kind::StateChanged, dialog, "showing", true},
                           {Kind::Deactivated, Form1, ""},
                           {Kind::StateChanged, Form1, "active", false},
                           {Kind::StateChanged, button1, "focused", false},
                           {Kind::Activated, dialog, ""},
                           {Kind::StateChanged, dialog, "active", true},
                           {Kind::StateChanged, ok, "focused", true},
                           {Kind::Focused, ok, ""},
                       }));
    EXPECT_EQ(Said(), (std::vector<Told>{
                          {Kind::Activated, Form1, ""},
                          {Kind::StateChanged, Form1, "active", true},
                          {Kind::StateChanged, button1, "focused", true},
                          {Kind::Focused, button1, ""},
                      }))
        << "the box goes without a word and Form1 gets the focus back";
}

TEST_F(AnnouncerTest, FocusLeavingTheWindowDeactivatesItAndFocusComingBackActivatesIt) {
    screen_.LoseFocus();
    Settle();
    const vcl::TControl* button1 = Form1->Button1;
    EXPECT_EQ(Said(), (std::vector<Told>{
                          {Kind::Deactivated, Form1, ""},
                          {Kind::StateChanged, Form1, "active", false},
                          {Kind::StateChanged, button1, "focused", false},
                      }));
    // What a control says of itself when asked has to agree with the events just sent.
    EXPECT_FALSE(Form1->Describe().States.Has(vcl::AccessibleState::Active));
    EXPECT_FALSE(Form1->Button1->Describe().States.Has(vcl::AccessibleState::Focused));

    bridge_->Said.clear();
    screen_.GainFocus();
    Settle();
    // Mirrors the loss and adds one event: Focused names the control that now has the focus, which
    // has no counterpart when the focus leaves.
    EXPECT_EQ(Said(), (std::vector<Told>{
                          {Kind::Activated, Form1, ""},
                          {Kind::StateChanged, Form1, "active", true},
                          {Kind::StateChanged, button1, "focused", true},
                          {Kind::Focused, button1, ""},
                      }));
    EXPECT_TRUE(Form1->Describe().States.Has(vcl::AccessibleState::Active));
    EXPECT_TRUE(Form1->Button1->Describe().States.Has(vcl::AccessibleState::Focused));
}

} // namespace
