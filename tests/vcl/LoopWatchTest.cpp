// The message loop sleeps on the window system and on the program's own descriptors at once.
#include "support/FormLoop.h"
#include "support/PipeWatch.h"
#include "vcl/forms/TApplication.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

using LoopWatch = FormLoop;

TEST_F(LoopWatch, TheLoopGoesOnWhileAWatchIsKeptAndServesItFromItsWait) {
    // A watch with nothing to read that ends the loop once its deadline comes.
    PipeWatch watch;
    watch.Due = 500;
    watch.OnReady = [&watch] {
        watch.Due.reset();
        Application->Terminate();
    };
    ASSERT_TRUE(Application->AddWatch(watch));

    Application->Run();

    EXPECT_EQ(screen_.Now(), 500) << "nothing else could come, yet the loop waited for the watch";
    EXPECT_FALSE(watch.Due.has_value());
    Application->RemoveWatch(watch);
}

} // namespace
