// The whole program started with a stored layout that asks for more than a screen can give.
#include "app/Unit1.h"
#include "app/WinMain.h"
#include "support/MessageBoxWatcher.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "vcl/streams/BinaryFormWriter.h"
#include "vcl/streams/TextFormParser.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

using namespace vcl;

namespace {

const ProgramInfo Info{"glyphstrip", "glyphstrip", ""};

using Replacements = std::vector<std::pair<std::string, std::string>>;

// The program's own layout with some lines replaced.
std::vector<std::uint8_t> LayoutWith(const Replacements& replacements) {
    std::ifstream in(UNIT1_DFM, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const auto& [line, replacement] : replacements) {
        const std::size_t at = text.find(line);
        EXPECT_NE(at, std::string::npos) << line;
        if (at != std::string::npos)
            text.replace(at, line.size(), replacement);
    }
    return WriteBinaryForm(ParseTextForm(text));
}

// Runs the program with `layout` as its main form's until it has shown its window.
void RunWith(wsi::HeadlessWindowSystem& screen, const std::vector<std::uint8_t>& layout) {
    std::vector<ResourceEntry> entries = EmbeddedResources().Entries();
    for (ResourceEntry& entry : entries)
        if (entry.Name == ResourceId("TFORM1"))
            entry.Data = layout;
    screen.PushAt(1000, {wsi::Event::Kind::CloseRequested});
    ASSERT_EQ(
        RunProgram(screen, ResourceTable(entries, EmbeddedResources().Manifest()), WinMain, Info),
        0);
}

} // namespace

TEST(LayoutFaultTest, AWindowAskedLargerThanTheScreenGetsTheScreensSize) {
    wsi::HeadlessWindowSystem screen({.ScreenWidth = 1280, .ScreenHeight = 800});
    const MessageBoxWatcher boxes(screen);
    // At 27 pixels per inch the width scales by 96/27: a surface of hundreds of gigabytes.
    RunWith(screen, LayoutWith({{"ClientWidth = 572", "ClientWidth = 37487360"},
                                {"PixelsPerInch = 96", "PixelsPerInch = 27"}}));
    ASSERT_EQ(screen.Windows().size(), 1u);
    EXPECT_TRUE(screen.Windows().front()->IsShown());
    EXPECT_EQ(screen.Windows().front()->ClientSize(), (gdi::SIZE{1280, 192}))
        << "the height scales too: 54 * 96 / 27";
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(LayoutFaultTest, ALayoutIsScaledBeforeItIsLimited) {
    wsi::HeadlessWindowSystem screen({.ScreenWidth = 1280, .ScreenHeight = 800});
    // 2000 pixels at 192 ppi are 1000 on this 96 ppi screen: within its width.
    RunWith(screen, LayoutWith({{"ClientWidth = 572", "ClientWidth = 2000"},
                                {"PixelsPerInch = 96", "PixelsPerInch = 192"}}));
    ASSERT_EQ(screen.Windows().size(), 1u);
    EXPECT_EQ(screen.Windows().front()->ClientSize(), (gdi::SIZE{1000, 27}));
}
