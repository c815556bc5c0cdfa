// What the real program tells assistive technology, on the headless screen: each control's
// description, the strip's text and boxes, Button1's click action, and when the bridge starts.
#include "support/ProgramFixture.h"
#include "support/SampleText.h"
#include "vcl/forms/TScreen.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using vcl::AccessibleRole;
using vcl::AccessibleState;

namespace {

// Gives these tests a suite name of their own; the running program, `screen_`, `Panel()`,
// `ClickButton()` and `Settle()` come from ProgramFixture.
class AccessibleProgramTest : public ProgramFixture {};

// One row of the description table. A state listed in neither `Has` nor `HasNot` is left
// unchecked, and `What` only labels a failure.
struct DescriptionCase {
    std::string What;
    const vcl::TControl* Control;
    AccessibleRole Role;
    std::u16string Name;
    std::vector<AccessibleState> Has;
    std::vector<AccessibleState> HasNot;
};

TEST_F(AccessibleProgramTest, EachControlDescribesItsRoleNameAndStates) {
    const std::vector<DescriptionCase> cases = {
        {"Form1",
         Form1,
         AccessibleRole::Frame,
         u"Form1",
         {AccessibleState::Active, AccessibleState::Resizable, AccessibleState::Showing,
          AccessibleState::Visible, AccessibleState::Enabled},
         {AccessibleState::Modal, AccessibleState::Focusable}},
        {"Button1",
         Form1->Button1,
         AccessibleRole::PushButton,
         u"Button1",
         {AccessibleState::Enabled, AccessibleState::Sensitive, AccessibleState::Focusable,
          AccessibleState::Focused, AccessibleState::Showing, AccessibleState::Visible},
         {AccessibleState::Active}},
        {"strip",
         &Panel(),
         AccessibleRole::Text,
         u"",
         {AccessibleState::ReadOnly, AccessibleState::SingleLine, AccessibleState::Showing},
         {AccessibleState::Focusable, AccessibleState::Focused}},
    };
    for (const DescriptionCase& c : cases) {
        // The call goes through the base class, so the strip's row reaches ODrawPanel::Describe,
        // which sets the Text role and adds ReadOnly and SingleLine.
        const vcl::TControl* control = c.Control;
        const vcl::AccessibleDescription description = control->Describe();
        EXPECT_EQ(description.Role, c.Role) << c.What;
        EXPECT_EQ(description.Name, c.Name) << c.What;
        for (AccessibleState state : c.Has)
            EXPECT_TRUE(description.States.Has(state)) << c.What << " state " << int(state);
        for (AccessibleState state : c.HasNot)
            EXPECT_FALSE(description.States.Has(state)) << c.What << " state " << int(state);
    }
    EXPECT_EQ(Form1->Button1->AccessibleActions(), std::vector<std::string>{"click"});
    EXPECT_TRUE(Panel().AccessibleActions().empty());
    // A control without text answers with no value, whereas the strip answers with a value even
    // while it holds no glyphs.
    EXPECT_FALSE(Form1->Button1->AccessibleContent().has_value());
}

TEST_F(AccessibleProgramTest, TheStripsTextIsItsGlyphsInTheBoxesRedrawGaveThemWithTheHoverAsCaret) {
    const std::optional<vcl::AccessibleText> before = Panel().AccessibleContent();
    ASSERT_TRUE(before.has_value());
    EXPECT_TRUE(before->Characters.empty()) << "empty before the first refresh";
    EXPECT_EQ(before->Caret, -1);

    ClickButton();
    const vcl::AccessibleText after = *Panel().AccessibleContent();
    EXPECT_EQ(after.Characters, SampleCodePoints());
    // This has to stop the test on a mismatch, because the loop below indexes `Glyphs` by the
    // number of boxes.
    ASSERT_EQ(after.Boxes.size(), Panel().Glyphs.size());
    for (std::size_t i = 0; i < after.Boxes.size(); ++i) {
        const ODrawPanel::Item& glyph = Panel().Glyphs[i];
        // An Item keeps a width and height but the box holds edges: left 10 and width 7 give right
        // 17.
        EXPECT_EQ(after.Boxes[i],
                  (gdi::RECT{glyph.BoxLeft, glyph.BoxTop, glyph.BoxLeft + glyph.BoxWidth,
                             glyph.BoxTop + glyph.BoxHeight}))
            << i;
    }

    const ODrawPanel::Item& fourth = Panel().Glyphs[3];
    // Aim for the middle, because neighbouring boxes share an edge and PanelMouseMove takes the
    // first match. With boxes 20 to 27 and 27 to 35, X = 27 would hover index 2, while 27 + 8 / 2
    // = 31 hovers index 3.
    screen_.MouseMove(fourth.BoxLeft + fourth.BoxWidth / 2, 5);
    Settle();
    EXPECT_EQ(Panel().AccessibleContent()->Caret, 3);
}

TEST_F(AccessibleProgramTest, TheClickActionDoesWhatAClickDoesUnlessAModalFormBlocksTheForm) {
    vcl::TForm dialog(nullptr);
    dialog.SetBorderStyle(vcl::bsDialog);
    // Starts false, so the test also fails if the second posted call never runs.
    bool refused = false;
    // The order of the two posts matters: ShowModal does not return until the dialog closes, so
    // the second call has to be run by the dialog's own loop. Both capture locals by reference and
    // must have run before the test ends.
    vcl::Application->Post([&] { dialog.ShowModal(); });
    // Runs inside the dialog's loop, while it blocks Form1.
    vcl::Application->Post([&] {
        refused = !Form1->Button1->DoAccessibleAction(0);
        dialog.Close();
    });
    Settle();
    EXPECT_TRUE(refused);
    // The refusal must also have had no effect: the click handler would have filled the strip.
    EXPECT_TRUE(Panel().Glyphs.empty());

    EXPECT_FALSE(Form1->Button1->DoAccessibleAction(1)) << "there is one action";
    // With the dialog closed the same action is accepted, and its effect is checked without
    // another Settle, so it has to happen within the call.
    EXPECT_TRUE(Form1->Button1->DoAccessibleAction(0));
    EXPECT_EQ(Panel().AccessibleContent()->Characters, SampleCodePoints());
    EXPECT_TRUE(Form1->Timer1->Enabled());
}

// A bridge that only counts what it is told.
class CountingBridge final : public vcl::AccessibilityBridge {
public:
    void Changed(const vcl::TControl&, vcl::AccessibleChange) override { ++Changes; }
    void FocusMoved() override {}
    void Destroyed(const vcl::TControl&) override {}
    void DispatchEnded() override { ++Dispatches; }
    int Changes = 0;
    int Dispatches = 0;
};

TEST(AccessibilityStartTest, TheBridgeStartsOnceWhenTheLoopIsFirstIdleWithTheMainFormShown) {
    // Declared outside the inner block so that the screen outlives the platform that uses it.
    wsi::HeadlessWindowSystem screen;
    int starts = 0;
    // -1 tells a start that never happened from one that came before any present, which would give
    // 0.
    int presentsAtStart = -1;
    CountingBridge* bridge = nullptr;
    {
        vcl::PlatformScope platform(screen, vcl::EmbeddedResources(),
                                    vcl::ProgramInfo{"glyphstrip", "", ""}, [&] {
                                        ++starts;
                                        presentsAtStart = screen.Windows().front()->PresentCount();
                                        auto made = std::make_unique<CountingBridge>();
                                        // Keep the plain pointer before ownership leaves with the
                                        // return value; it is used only inside this block, while
                                        // the platform is up.
                                        bridge = made.get();
                                        return made;
                                    });
        vcl::Application->CreateForm(Form1);
        // Lets the loop run dry with the form created but hidden, so being idle alone is shown not
        // to start the bridge.
        vcl::Application->ProcessMessages();
        EXPECT_EQ(starts, 0) << "not before the main form is shown";

        Form1->Show();
        vcl::Application->ProcessMessages();
        EXPECT_EQ(starts, 1);
        EXPECT_GT(presentsAtStart, 0) << "after the first frame";
        // Stops here on a mismatch, since the checks below dereference `bridge`.
        ASSERT_EQ(vcl::Application->Accessibility(), bridge);

        ClickButton1(screen);
        vcl::Application->ProcessMessages();
        // The loop has gone idle again since the start, and the factory must not be called a
        // second time.
        EXPECT_EQ(starts, 1);
        EXPECT_GT(bridge->Changes, 0);
        EXPECT_GT(bridge->Dispatches, 0);
    }
    // Form1 is a global, so the pointer CreateForm stored must not be left for a later test in
    // this process.
    Form1 = nullptr;
}

} // namespace
