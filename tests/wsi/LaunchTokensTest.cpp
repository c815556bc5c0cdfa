/*
 * Checks the handling of the identifiers that a launcher passes to a program it starts.
 * IsUsableToken filters them, LaunchTime reads the time out of one, and TakeLaunchTokens moves
 * both environment variables into a LaunchTokens value, keeping what passes the filter.
 */
#include "wsi/LaunchTokens.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// The limit is inclusive: 256 letters pass, 257 do not. Control characters, DEL and bytes beyond
// ASCII are refused as well as spaces.
TEST(LaunchTokensTest, OnlyPrintableTokensWithoutSpacesOfAtMost256BytesAreUsable) {
    const struct {
        std::string Token;
        bool Usable;
    } cases[] = {
        {"gnome-shell/glyphstrip/2054-1-host_TIME123", true},
        {"host;1717;42;0_TIME99", true},
        {"b0f6e3c8-7c4d-4f8e-9a3e-1d2c3b4a5f60", true},
        {std::string(256, 'a'), true},
        {std::string(257, 'a'), false},
        {"", false},
        {"two words", false},
        {"line\nbreak", false},
        {"tab\t", false},
        {"caf\xC3\xA9", false},
        {"del\x7F", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wsi::IsUsableToken(c.Token), c.Usable) << c.Token;
    }
}

// In a_TIME1_TIME77 the last marker wins, giving 77. The number must fill the rest of the text and
// fit 32 bits: 4294967295 is accepted, and one more gives nothing instead of wrapping to 0.
TEST(LaunchTokensTest, TheLaunchTimeIsTheNumberAfterTheLastTimeMarker) {
    const struct {
        const char* Id;
        std::optional<std::uint32_t> Time;
    } cases[] = {
        {"host-1-2-xterm_TIME4242", 4242},  {"a_TIME1_TIME77", 77},
        {"_TIME4294967295", 4294967295u},   {"_TIME4294967296", std::nullopt},
        {"no-time", std::nullopt},          {"empty_TIME", std::nullopt},
        {"trailing_TIME12x", std::nullopt}, {"signed_TIME-5", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wsi::LaunchTime(c.Id), c.Time) << c.Id;
    }
}

TEST(LaunchTokensTest, BothVariablesAreTakenOutOfTheEnvironmentAndOnlyUsableValuesKept) {
    setenv("DESKTOP_STARTUP_ID", "launch_TIME5", 1);
    setenv("XDG_ACTIVATION_TOKEN", "not usable", 1);
    const wsi::LaunchTokens tokens = wsi::TakeLaunchTokens();
    EXPECT_EQ(tokens.StartupId, "launch_TIME5");
    EXPECT_EQ(tokens.Activation, "");
    EXPECT_EQ(std::getenv("DESKTOP_STARTUP_ID"), nullptr);
    EXPECT_EQ(std::getenv("XDG_ACTIVATION_TOKEN"), nullptr);
    // The first call removed the variables, so a second one has nothing left to take.
    const wsi::LaunchTokens again = wsi::TakeLaunchTokens();
    EXPECT_EQ(again.StartupId, "");
}

} // namespace
