/*
 * Runs the colour probe in child processes and checks that the glyph colours follow, in order,
 * from the C library's random numbers. Each Probe call starts a new process, so the generator
 * begins at its default seed every time.
 */
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// The numbers a fresh run of the colour probe prints.
std::vector<long> Probe(const std::string& arguments) {
    const std::string command = std::string(COLOUR_PROBE) + " " + arguments;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::vector<long> numbers;
    long n = 0;
    // A pipe that failed to open gives an empty list, which the size checks catch.
    while (pipe && std::fscanf(pipe.get(), "%ld", &n) == 1)
        numbers.push_back(n);
    return numbers;
}

} // namespace

TEST(DeterminismTest, TheNthColourIsTheFormulaOnTheNthNumberOfTheUnseededGenerator) {
    const std::vector<long> colours = Probe("colours 3");
    const std::vector<long> numbers = Probe("rand 51");
    ASSERT_EQ(colours.size(), 51u);
    ASSERT_EQ(numbers.size(), 51u);
    // The 51 colours are 3 runs of 17 glyphs. A number ending in 34 adds 34 + 125 = 159, giving
    // 0x008C8C9F; the sum is at most 224, so it stays within the low byte.
    for (std::size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(colours[i], 0x008C8C00 + numbers[i] % 100 + 125) << "colour " << i;
    EXPECT_EQ(Probe("colours 3"), colours) << "two runs show the same colours";
}
