// The boxes waiting behind the one that is up: however many errors come and however long their
// messages, what waits stays within its bounds, and every box says what it stands for.
#include "vcl/forms/WaitingBoxes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using vcl::WaitingBoxes;

namespace {

// Drains the queue: each TakeFirst removes the box it returns, so the boxes come out in order and
// `waiting` ends up empty.
std::vector<WaitingBoxes::Box> TakeAll(WaitingBoxes& waiting) {
    std::vector<WaitingBoxes::Box> boxes;
    while (!waiting.Empty())
        boxes.push_back(waiting.TakeFirst());
    return boxes;
}

TEST(WaitingBoxesTest, RepeatsAreCountedOnTheBoxTheyRepeatInTheOrderFirstAsked) {
    WaitingBoxes waiting;
    // The two messages alternate, so a repeat must be matched against every waiting box and not
    // just the last. The first of each 300 makes the box and the other 299 are counted on it.
    for (int i = 0; i < 300; ++i) {
        waiting.Add("Disk full.", "app", vcl::mtError);
        waiting.Add("No network.", "app", vcl::mtError);
    }
    waiting.Add("Disk full.", "app", vcl::mtWarning); // another kind of box
    const std::vector<WaitingBoxes::Box> boxes = TakeAll(waiting);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].Text, "Disk full.\n\n(and 299 more times)");
    EXPECT_EQ(boxes[1].Text, "No network.\n\n(and 299 more times)");
    EXPECT_EQ(boxes[2].Text, "Disk full.");
    EXPECT_EQ(boxes[2].Type, vcl::mtWarning);
}

struct FloodCase {
    const char* Name;
    std::size_t MessageBytes;
    int Messages;
    std::size_t Kept; // boxes that wait; the last counts the rest
};

class WaitingBoxesFloodTest : public testing::TestWithParam<FloodCase> {};

TEST_P(WaitingBoxesFloodTest, KeepsWithinItsBoundsAndCountsWhatItDrops) {
    const FloodCase& flood = GetParam();
    WaitingBoxes waiting;
    // The number in front makes each text different, so no message counts as a repeat of another
    // and the bounds alone decide what is kept.
    for (int i = 0; i < flood.Messages; ++i)
        waiting.Add(std::to_string(i) + std::string(flood.MessageBytes, 'x'), "app", vcl::mtError);
    const std::vector<WaitingBoxes::Box> boxes = TakeAll(waiting);
    ASSERT_EQ(boxes.size(), flood.Kept);
    std::size_t bytes = 0;
    for (const WaitingBoxes::Box& box : boxes)
        bytes += box.Text.size() + box.Caption.size();
    EXPECT_LE(bytes, WaitingBoxes::MaxBytes + 200) << "the notes add a few bytes";
    // The last box stands for itself and also carries the count of the dropped ones: with 300
    // messages and 15 kept, it must say 285.
    EXPECT_NE(boxes.back().Text.find("(" + std::to_string(flood.Messages - int(flood.Kept)) +
                                     " more messages came while too many were waiting"),
              std::string::npos)
        << boxes.back().Text.substr(boxes.back().Text.size() - 120);
    EXPECT_EQ(boxes.front().Text.find("more messages"), std::string::npos);
}

// With the limits named below, fifteen texts of 4,096 bytes and their three-byte captions come to
// 61,485 bytes; a sixteenth would make 65,584, past 65,536. The short messages reach the limit on
// the number of boxes first.
INSTANTIATE_TEST_SUITE_P(
    Floods, WaitingBoxesFloodTest,
    testing::Values(FloodCase{"ShortMessages", 20, 300, WaitingBoxes::MaxBoxes},
                    // Each held to 4 KiB: fifteen of them and their captions fill 64 KiB.
                    FloodCase{"MegabyteMessages", 1 << 20, 300, 15}),
    [](const testing::TestParamInfo<FloodCase>& flood) { return flood.param.Name; });

TEST(WaitingBoxesTest, ALongMessageIsCutBeforeACharacterAndSaysSo) {
    std::string message;
    while (message.size() < 3 * WaitingBoxes::MaxTextBytes)
        message += "\xE8\x97\x8D"; // 藍, three bytes
    WaitingBoxes waiting;
    waiting.Add(message, "app", vcl::mtError);
    const WaitingBoxes::Box box = waiting.TakeFirst();
    // The limit includes the three dots. This check stops the test on failure, before the text is
    // taken apart.
    ASSERT_LE(box.Text.size(), WaitingBoxes::MaxTextBytes);
    EXPECT_EQ(box.Text.substr(box.Text.size() - 3), "...");
    const std::string kept = box.Text.substr(0, box.Text.size() - 3);
    // Bytes kept in a multiple of three mean no character was split. If the limit is 4,096, the
    // dots leave room for 4,093 bytes, so the cut has to step back to 4,092.
    EXPECT_EQ(kept.size() % 3, 0u) << "whole characters only";
    EXPECT_EQ(kept, message.substr(0, kept.size()));
}

} // namespace
