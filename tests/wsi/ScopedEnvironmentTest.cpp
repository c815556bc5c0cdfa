/*
 * Checks that ScopedEnvironment sets or removes a variable while it lives and restores the earlier
 * state at the end of its scope. Each Case gives the state before and the state during, and the
 * test reads the real environment through Current inside and after the scope.
 */
#include "wsi/sdl/ScopedEnvironment.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

constexpr const char* Name = "GLYPHSTRIP_SCOPED_ENVIRONMENT_TEST";

// The optional keeps an unset variable apart from one that is set, whatever its text, so the test
// can tell whether restoring confused the two.
std::optional<std::string> Current() {
    const char* value = std::getenv(Name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

struct Case {
    const char* Before; // null: unset
    const char* During; // null: removed
};

class ScopedEnvironmentTest : public testing::TestWithParam<Case> {};

TEST_P(ScopedEnvironmentTest, HoldsItsValueAndPutsBackWhatWasThere) {
    const Case c = GetParam();
    if (c.Before) {
        setenv(Name, c.Before, 1);
    } else {
        unsetenv(Name);
    }
    const std::optional<std::string> before = Current();
    {
        const wsi::ScopedEnvironment scoped(Name, c.During);
        EXPECT_EQ(Current(), c.During ? std::optional<std::string>(c.During) : std::nullopt);
    }
    EXPECT_EQ(Current(), before);
    // Leaves the variable unset for whatever runs next in this process.
    unsetenv(Name);
}

INSTANTIATE_TEST_SUITE_P(Values, ScopedEnvironmentTest,
                         testing::Values(Case{nullptr, "/dev/null"}, Case{"", "/dev/null"},
                                         Case{"mine", "/dev/null"}, Case{"mine", nullptr},
                                         Case{nullptr, nullptr}));

} // namespace
