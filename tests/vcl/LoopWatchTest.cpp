// The message loop sleeps on the window system and on the program's own descriptors at once.
#include "vcl/forms/TApplication.h"
#include "vcl/forms/TForm.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/Startup.h"
#include "wsi/DescriptorWatch.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <poll.h>
#include <unistd.h>

using namespace vcl;

namespace {

// A watch with nothing to read that wants to run once its deadline comes.
class DeadlineWatch final : public wsi::DescriptorWatch {
public:
    DeadlineWatch() { EXPECT_EQ(pipe(ends_), 0); }
    ~DeadlineWatch() override {
        close(ends_[0]);
        close(ends_[1]);
    }
    DeadlineWatch(const DeadlineWatch&) = delete;
    DeadlineWatch& operator=(const DeadlineWatch&) = delete;

    int Descriptor() const override { return ends_[0]; }
    short Events() const override { return POLLIN; }
    std::optional<wsi::Millis> Deadline() const override { return Due; }
    void Ready(short) override {
        Due.reset();
        Application->Terminate();
    }

    std::optional<wsi::Millis> Due;

private:
    int ends_[2] = {-1, -1};
};

TEST(LoopWatch, TheLoopGoesOnWhileAWatchIsKeptAndServesItFromItsWait) {
    wsi::HeadlessWindowSystem screen;
    ResourceTable resources;
    PlatformScope platform(screen, resources, ProgramInfo{"watching", "", ""});
    TForm* form = nullptr;
    Application->CreateForm(form);
    DeadlineWatch watch;
    watch.Due = 500;
    ASSERT_TRUE(Application->AddWatch(watch));

    Application->Run();

    EXPECT_EQ(screen.Now(), 500) << "nothing else could come, yet the loop waited for the watch";
    EXPECT_FALSE(watch.Due.has_value());
    Application->RemoveWatch(watch);
}

} // namespace
