#pragma once

#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>

// The message loop with a bare main form, on the headless screen with no resources: the loop
// without the program. The test runs it with Application->Run().
class FormLoop : public ::testing::Test {
protected:
    FormLoop() {
        vcl::TForm* form = nullptr; // owned by the application
        vcl::Application->CreateForm(form);
    }

    wsi::HeadlessWindowSystem screen_;
    vcl::ResourceTable resources_;
    vcl::PlatformScope platform_{screen_, resources_, vcl::ProgramInfo{"loop", "", ""}};
};
