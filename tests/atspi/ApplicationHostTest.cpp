// What a client asks done to a control, through the host the bridge is given: it reaches the
// application's own control, and nothing outside the application's forms.
#include "atspi/ApplicationHost.h"

#include "support/ProgramFixture.h"
#include "support/SampleText.h"
#include "vcl/controls/TButton.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a host built over the running program's application object.
class ApplicationHostTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // The host is built on the dereferenced application, so the base fixture has to be set up
        // first.
        host_ = std::make_unique<atspi::ApplicationHost>(*vcl::Application);
    }
    void TearDown() override {
        // The host goes before the program does, so it cannot outlast the application it was built
        // on.
        host_.reset();
        ProgramFixture::TearDown();
    }

    std::unique_ptr<atspi::ApplicationHost> host_;
};

TEST_F(ApplicationHostTest, AnActionAskedOfAReadOnlyControlIsDoneByTheApplicationsOwn) {
    // The control is passed as const, yet the action must still fill the panel.
    const vcl::TControl& button1 = *Form1->Button1;
    EXPECT_FALSE(host_->DoAction(button1, 1)) << "there is one action";
    EXPECT_TRUE(Panel().Glyphs.empty());
    EXPECT_TRUE(host_->DoAction(button1, 0));
    EXPECT_EQ(Panel().AccessibleContent()->Characters, SampleCodePoints());
}

TEST_F(ApplicationHostTest, TheFocusGoesOnlyToAFocusableControlOfAForm) {
    // It has no owner and gets no parent, so no form holds it.
    vcl::TButton stranger(nullptr);
    struct Case {
        const char* What;
        const vcl::TControl* Control;
        bool Taken;
    };
    const Case cases[] = {
        {"Button1", Form1->Button1, true},
        {"the form itself", Form1, false},
        {"the strip panel, which takes no focus", &Panel(), false},
        {"a button of no form of the application", &stranger, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // Clearing the active control keeps one round from answering for the next: Button1, taken
        // in the first case, would otherwise stay active.
        Form1->SetActiveControl(nullptr);
        EXPECT_EQ(host_->GrabFocus(*c.Control), c.Taken);
        EXPECT_EQ(Form1->ActiveControl() == c.Control, c.Taken);
    }
    EXPECT_FALSE(host_->DoAction(stranger, 0)) << "no action reaches outside the application";
}

TEST_F(ApplicationHostTest, TheShownFormsAreTheApplicationsChildrenAndTheActiveOneIsFormOne) {
    // Never shown, this form counts among the two of Forms() but is absent from ShownForms().
    vcl::TForm hidden(nullptr);
    EXPECT_EQ(host_->Forms().size(), 2u);
    EXPECT_EQ(atspi::ShownForms(*host_), std::vector<const vcl::TForm*>{Form1});
    EXPECT_EQ(host_->ActiveWindowForm(), Form1);
    screen_.LoseFocus();
    Settle();
    EXPECT_EQ(host_->ActiveWindowForm(), nullptr);
}

} // namespace
