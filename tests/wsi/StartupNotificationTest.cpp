/*
 * Checks the text that announces a finished launch and how it is cut for sending: RemoveMessage
 * quotes the id, and MessagePieces splits a message into pieces of 20 bytes.
 */
#include "wsi/x11/StartupNotification.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using wsi::x11::MessagePieces;

TEST(StartupNotificationTest, TheRemoveMessageQuotesTheIdEscapingQuotesAndBackslashes) {
    EXPECT_EQ(wsi::x11::RemoveMessage("host-1-2_TIME5"), R"(remove: ID="host-1-2_TIME5")");
    EXPECT_EQ(wsi::x11::RemoveMessage(R"(a"b\c)"), R"(remove: ID="a\"b\\c")");
}

TEST(StartupNotificationTest, AMessageTravelsIn20BytePiecesEndingInItsZeroByte) {
    const struct {
        std::size_t Length;
        std::size_t Pieces;
    } cases[] = {{0, 1}, {19, 1}, {20, 2}, {39, 2}, {40, 3}};
    // The zero byte counts: 19 characters and the zero fill one piece, while 20 make 21 bytes and
    // need a second.
    for (const auto& c : cases) {
        const std::string message(c.Length, 'm');
        const auto pieces = MessagePieces(message);
        ASSERT_EQ(pieces.size(), c.Pieces) << c.Length;
        std::string joined;
        for (const auto& piece : pieces) {
            joined.append(piece.data(), piece.size());
        }
        EXPECT_EQ(joined.substr(0, c.Length), message);
        // The rest of the last piece must be zeros too, not leftover bytes.
        EXPECT_EQ(joined.substr(c.Length), std::string(joined.size() - c.Length, '\0'));
    }
}

} // namespace
