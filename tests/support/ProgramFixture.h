#pragma once

#include "app/Unit1.h"
#include "strip/ODrawPanel.h"
#include "support/Button1.h"
#include "support/MessageBoxWatcher.h"
#include "support/StripPanel.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The real program's main form on the headless screen, shown and idle, for behaviour tests.
class ProgramFixture : public ::testing::Test {
protected:
    explicit ProgramFixture(wsi::HeadlessOptions options = {}) : screen_(options) {}

    // The window system the program runs on: the headless screen, or a test double around it.
    virtual wsi::WindowSystem& Backend() { return screen_; }

    void SetUp() override {
        platform_ = std::make_unique<vcl::PlatformScope>(Backend(), vcl::EmbeddedResources(),
                                                         vcl::ProgramInfo{"glyphstrip", "", ""});
        vcl::Application->CreateForm(Form1);
        Form1->Show();
        vcl::Application->ProcessMessages();
    }

    void TearDown() override {
        platform_.reset();
        Form1 = nullptr;
    }

    ODrawPanel& Panel() const { return StripPanelOf(*Form1); }

    wsi::HeadlessWindowRecord& Window() const { return *screen_.Windows().front(); }
    // What a person sees at (x, y) of the form's client area.
    gdi::COLORREF Seen(int x, int y) const { return Window().Screen().GetPixel(x, y); }

    // Delivers everything queued and lets whatever is due run.
    void Settle() const { vcl::Application->ProcessMessages(); }

    // A click at Button1's centre, as a person makes it.
    void ClickButton() {
        ClickButton1(screen_);
        Settle();
    }
    // Lets `ms` pass on the clock and the program act on what became due.
    void Wait(wsi::Millis ms) {
        screen_.Advance(ms);
        Settle();
    }

    // The strip's colours, in list order.
    std::vector<vcl::TColor> Colours() const {
        std::vector<vcl::TColor> colours;
        for (const ODrawPanel::Item& item : Panel().Glyphs)
            colours.push_back(item.Color);
        return colours;
    }

    wsi::HeadlessWindowSystem screen_;
    MessageBoxWatcher boxes_{screen_};
    std::unique_ptr<vcl::PlatformScope> platform_;
};
