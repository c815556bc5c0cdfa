#pragma once

#include "app/Unit1.h"
#include "strip/ODrawPanel.h"
#include "support/StripPanel.h"
#include "vcl/forms/TApplication.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>
#include <memory>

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

    wsi::HeadlessWindow& Window() const { return *screen_.Windows().front(); }
    // What a person sees at (x, y) of the form's client area.
    gdi::COLORREF Seen(int x, int y) const { return Window().Screen().GetPixel(x, y); }

    // Delivers everything queued and lets whatever is due run.
    void Settle() const { vcl::Application->ProcessMessages(); }

    wsi::HeadlessWindowSystem screen_;
    std::unique_ptr<vcl::PlatformScope> platform_;
};
