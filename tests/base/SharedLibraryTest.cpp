/*
 * Loads one library that does not exist and one that does, and checks that the errors name the
 * library, the symbol and who needs them.
 */
#include "base/SharedLibrary.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

std::string MessageOf(const std::function<void()>& require) {
    try {
        require();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    // This matches no expected message, so a Require that fails to throw fails its test.
    return "nothing thrown";
}

} // namespace

TEST(SharedLibraryTest, RequireNamesTheLibraryTheSymbolAndWhoNeedsThem) {
    const base::SharedLibrary missing("libglyphstrip-none.so.0");
    // Only the beginning is compared, as the dynamic loader's own reason follows it.
    EXPECT_EQ(MessageOf([&] {
                  missing.Require<std::runtime_error>("the test");
              }).rfind("cannot load libglyphstrip-none.so.0, which the test needs: ", 0),
              0u);

    const base::SharedLibrary c("libc.so.6");
    c.Require<std::runtime_error>("the test");
    std::size_t (*length)(const char*) = nullptr;
    c.Require<std::runtime_error>(length, "strlen", "the test");
    EXPECT_EQ(length("four"), 4u);
    void (*absent)() = nullptr;
    EXPECT_EQ(
        MessageOf([&] { c.Require<std::runtime_error>(absent, "glyphstrip_none", "the test"); }),
        "libc.so.6 lacks glyphstrip_none, which the test needs");
}
