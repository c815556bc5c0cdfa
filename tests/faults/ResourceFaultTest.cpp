// The whole program started with a broken icon among its resources, or with a manifest that asks
// for nothing. The manifest's bytes are not read again at run time: the resource compiler read
// them, and refuses malformed ones.
#include "app/Unit1.h"
#include "app/WinMain.h"
#include "support/MessageBoxWatcher.h"
#include "vcl/graphics/StyleServices.h"
#include "vcl/resources/ResourceTable.h"
#include "vcl/startup/EmbeddedResources.h"
#include "vcl/startup/Startup.h"
#include "wsi/headless/HeadlessWindowSystem.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string_view>
#include <vector>

using namespace vcl;

namespace {

// Info is passed to RunProgram unchanged for every case, so the cases differ only in their
// resources and in the starting state of the styles.
const ProgramInfo Info{"glyphstrip", "glyphstrip", ""};
// The text stops inside the xmlns value, so it is not well-formed XML. It views a string literal,
// which lives as long as the program, so a resource entry may point at it.
const std::string_view BrokenXml = "<?xml version=\"1.0\"?><assembly xmlns=\"urn:schemas";
// A group of one 32 x 32 entry naming icon 77, which the table does not hold.
const std::vector<std::uint8_t> GroupPointingNowhere{0, 0, 1,  0, 1,  0, 32, 32, 0,  0,
                                                     1, 0, 32, 0, 40, 0, 0,  0,  77, 0};

// What a case starts the program with: the embedded entries and manifest requests, changed.
struct Resources {
    // These are copies of the table's entries, but Data is a view of bytes held elsewhere. Giving
    // Data a new view changes this copy alone and leaves the embedded bytes as they are for the
    // next case.
    std::vector<ResourceEntry> Entries;
    ManifestRequests Manifest;
};

using Edit = std::function<void(Resources&)>;

// One row of the suite: an edit to the resources and the two results that may vary with it. The
// caption, size and exit code are expected to be the same in every row.
struct ResourceCase {
    const char* Name;
    Edit Change;
    bool IconShown;
    // Used twice by the test: as the expected state after the run and, inverted, as the state
    // before it.
    bool StylesOn;
};

void PrintTo(const ResourceCase& resourceCase, std::ostream* out) {
    *out << resourceCase.Name;
}

// Runs the program on `entries` until it has shown its window, then closes it.
class ResourceFaultTest : public ::testing::TestWithParam<ResourceCase> {
protected:
    // Edits a fresh copy of the embedded resources, builds a table from it and runs the whole
    // program on that table. The ASSERT leaves only this method, so the checks in the test body
    // still run after a bad exit code.
    void Run() {
        Resources changed{EmbeddedResources().Entries(), EmbeddedResources().Manifest()};
        GetParam().Change(changed);
        const ResourceTable resources(changed.Entries, changed.Manifest);
        // The close request has to be queued first, because RunProgram returns only when the
        // program has ended.
        screen_.PushAt(1000, {wsi::Event::Kind::CloseRequested});
        ASSERT_EQ(RunProgram(screen_, resources, WinMain, Info), 0);
    }

    // Declared before boxes_, which is built from it: members are constructed in this order and
    // destroyed in reverse, so the watcher never outlives its screen.
    wsi::HeadlessWindowSystem screen_;
    MessageBoxWatcher boxes_{screen_};
};

// Points every entry of the type at the same bytes without copying them, so `data` must outlive
// the table. Both callers pass constants of this file.
void ReplaceAll(std::vector<ResourceEntry>& entries, std::uint16_t type,
                std::span<const std::uint8_t> data) {
    for (ResourceEntry& entry : entries)
        if (entry.Type == ResourceId(type))
            entry.Data = data;
}

// Keeps at most the first 30 bytes of each image. The min is needed because span::first must not
// be asked for more than there is: 1000 bytes become 30, while 20 stay 20.
void CutImagesShort(Resources& resources) {
    for (ResourceEntry& entry : resources.Entries)
        if (entry.Type == ResourceId(RT_ICON))
            entry.Data = entry.Data.first(std::min<std::size_t>(entry.Data.size(), 30));
}

// The icon groups stay, so the program still finds a group but none of the images it names.
void DropImages(Resources& resources) {
    std::erase_if(resources.Entries,
                  [](const ResourceEntry& e) { return e.Type == ResourceId(RT_ICON); });
}

void PointGroupNowhere(Resources& resources) {
    ReplaceAll(resources.Entries, RT_GROUP_ICON, GroupPointingNowhere);
}

// An icon group has a 6-byte header followed by 14-byte entries, so 9 bytes end three bytes into
// the first entry.
void CutGroupShort(Resources& resources) {
    for (ResourceEntry& entry : resources.Entries)
        if (entry.Type == ResourceId(RT_GROUP_ICON))
            entry.Data = entry.Data.first(std::min<std::size_t>(entry.Data.size(), 9));
}

// Changes only the raw bytes and keeps the parsed requests, so the styles are still expected to be
// on. AskNothing does the reverse.
void BreakManifestBytes(Resources& resources) {
    ReplaceAll(
        resources.Entries, RT_MANIFEST,
        std::span(reinterpret_cast<const std::uint8_t*>(BrokenXml.data()), BrokenXml.size()));
}

void AskNothing(Resources& resources) {
    resources.Manifest = {};
}

} // namespace

TEST_P(ResourceFaultTest, TheWindowStillShowsWithTheDocumentedFallback) {
    // Start from the opposite of the expected state, as the setting is static and could be left
    // over from an earlier case. For manifest_asks_nothing it starts on and the run itself must
    // turn it off.
    StyleServices::SetEnabled(!GetParam().StylesOn);
    Run();
    EXPECT_TRUE(boxes_.Boxes().empty());
    ASSERT_EQ(screen_.Windows().size(), 1u);
    const wsi::HeadlessWindowRecord& window = *screen_.Windows().front();
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(window.Caption(), "Form1");
    EXPECT_EQ(window.ClientSize(), (gdi::SIZE{572, 54}));
    EXPECT_EQ(window.Icon().has_value(), GetParam().IconShown);
    EXPECT_EQ(StyleServices::Enabled(), GetParam().StylesOn);
}

// "intact" is the control row that shows the unedited resources give both icon and styles. The
// four icon rows lose only the icon, and the last row loses only the styles.
INSTANTIATE_TEST_SUITE_P(
    Resources, ResourceFaultTest,
    ::testing::Values(ResourceCase{"intact", [](auto&) {}, true, true},
                      ResourceCase{"icon_images_missing", DropImages, false, true},
                      ResourceCase{"icon_group_points_nowhere", PointGroupNowhere, false, true},
                      ResourceCase{"icon_images_cut_short", CutImagesShort, false, true},
                      ResourceCase{"icon_group_cut_short", CutGroupShort, false, true},
                      ResourceCase{"manifest_bytes_broken", BreakManifestBytes, true, true},
                      ResourceCase{"manifest_asks_nothing", AskNothing, true, false}),
    [](const auto& param) { return std::string(param.param.Name); });
