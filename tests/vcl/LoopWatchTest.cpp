// The message loop sleeps on the window system and on the program's own descriptors at once.
#include "support/PipeWatch.h"
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TEST(LoopWatch, TheLoopGoesOnWhileAWatchIsKeptAndServesItFromItsWait) {
    wsi::HeadlessWindowSystem screen;
    ResourceTable resources;
    PlatformScope platform(screen, resources, ProgramInfo{"watching", "", ""});
    TForm* form = nullptr;
    Application->CreateForm(form);
    // A watch with nothing to read that ends the loop once its deadline comes.
    PipeWatch watch;
    watch.Due = 500;
    watch.OnReady = [&watch] {
        watch.Due.reset();
        Application->Terminate();
    };
    ASSERT_TRUE(Application->AddWatch(watch));

    Application->Run();

    EXPECT_EQ(screen.Now(), 500) << "nothing else could come, yet the loop waited for the watch";
    EXPECT_FALSE(watch.Due.has_value());
    Application->RemoveWatch(watch);
}

} // namespace
