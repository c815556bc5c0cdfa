#pragma once

#include "gdi/Types.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>
#include <memory>

// One control of type Control at `bounds` on a bare form with a `client`-sized client area, on
// the headless screen with no resources, shown and idle: a control on a form, without the
// program.
template <class Control>
class ControlOnForm : public ::testing::Test {
protected:
    ControlOnForm(gdi::SIZE client, gdi::RECT bounds) : client_(client), bounds_(bounds) {}

    void SetUp() override {
        platform_ =
            std::make_unique<vcl::PlatformScope>(screen_, resources_, vcl::ProgramInfo{"", "", ""});
        vcl::Application->CreateForm(form_);
        form_->SetBounds(0, 0, client_.cx, client_.cy);
        control_ = new Control(form_);
        control_->SetParent(form_);
        control_->SetBounds(bounds_.left, bounds_.top, bounds_.Width(), bounds_.Height());
        form_->Show();
        vcl::Application->ProcessMessages();
    }
    void TearDown() override { platform_.reset(); }

    wsi::HeadlessWindowSystem screen_;
    vcl::ResourceTable resources_;
    std::unique_ptr<vcl::PlatformScope> platform_;
    vcl::TForm* form_ = nullptr;
    Control* control_ = nullptr; // owned by the form

private:
    gdi::SIZE client_;
    gdi::RECT bounds_;
};
