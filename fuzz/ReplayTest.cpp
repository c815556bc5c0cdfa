// Every seed and every input a fuzzer ever found a fault with, through the fuzzer's own check.
#include "FormStreamChecks.h"
#include "ProgramFormCheck.h"
#include "X11PropertyChecks.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Check = std::function<void(const std::string&)>;

// One row of the replay table. Name also becomes the test's name suffix, so it has to be unique
// and made of letters, digits and underscores, as GoogleTest requires.
struct Target {
    std::string Name; // the folder under corpus/ and regressions/
    Check Run;
};

// Names the target in test listings instead of dumping its bytes.
void PrintTo(const Target& target, std::ostream* out) {
    *out << target.Name;
}

// The span borrows the string's memory, so it is valid only while the string lives and stays
// unchanged.
std::span<const std::uint8_t> BytesOf(const std::string& data) {
    return std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}

const std::vector<Target> Targets{
    {"binary_form", [](const std::string& data) { fuzzcheck::CheckBinaryForm(BytesOf(data)); }},
    {"text_form", [](const std::string& data) { fuzzcheck::CheckTextForm(data); }},
    {"program_form", [](const std::string& data) { fuzzcheck::CheckProgramForm(BytesOf(data)); }},
    {"desktop_resources", [](const std::string& data) { fuzzcheck::CheckDesktopResources(data); }},
    {"net_wm_icon", [](const std::string& data) { fuzzcheck::CheckNetWmIcon(BytesOf(data)); }},
};

// A folder that does not exist gives an empty list, so a target without regressions needs no empty
// folder. Subfolders are not searched, and the order of the files is unspecified.
std::vector<fs::path> InputsOf(const std::string& folder) {
    std::vector<fs::path> inputs;
    const fs::path dir = fs::path(FUZZ_DIR) / folder;
    if (fs::is_directory(dir))
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    return inputs;
}

std::string ReadFile(const fs::path& path) {
    // Binary mode keeps line ends and other bytes exactly as stored. A file that cannot be opened
    // reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ReplayTest : public ::testing::TestWithParam<Target> {};

TEST_P(ReplayTest, SeedsAndPastFindingsPassTheCheck) {
    const std::vector<fs::path> seeds = InputsOf("corpus/" + GetParam().Name);
    // An empty seed list would let the loop below pass without running anything, so a missing or
    // misnamed corpus folder fails here.
    ASSERT_FALSE(seeds.empty()) << "no seed corpus for " << GetParam().Name;
    std::vector<fs::path> inputs = InputsOf("regressions/" + GetParam().Name);
    inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        // Catching per file lets the remaining inputs run after one fails.
        try {
            GetParam().Run(ReadFile(input));
        } catch (const std::exception& error) {
            ADD_FAILURE() << typeid(error).name() << ": " << error.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Fuzzers, ReplayTest, ::testing::ValuesIn(Targets),
                         [](const auto& param) { return param.param.Name; });

} // namespace
