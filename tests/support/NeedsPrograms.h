#pragma once

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace test {

// Whether `program` is an executable file in one of PATH's directories, as execvp finds it.
inline bool Installed(std::string_view program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view directory = rest.substr(0, colon);
        const std::string candidate =
            std::string(directory.empty() ? "." : directory) + "/" + std::string(program);
        if (access(candidate.c_str(), X_OK) == 0)
            return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

// What every test of one executable needs of the machine: registered once in the executable
// (testing::AddGlobalTestEnvironment), on a machine without one of the programs, where its
// tests could only fail, it ends the run before any test, naming what is missing, with the code
// the registration gives CTest as a skip (a skip inside an environment would count as a pass).
class NeedsPrograms : public testing::Environment {
public:
    NeedsPrograms(std::initializer_list<std::string_view> programs)
        : programs_(programs.begin(), programs.end()) {}

    void SetUp() override {
        std::string missing;
        for (const std::string& program : programs_)
            if (!Installed(program))
                missing += (missing.empty() ? "" : ", ") + program;
        if (missing.empty())
            return;
        std::printf("skipped: needs %s, not installed\n", missing.c_str());
        std::exit(GLYPHSTRIP_TEST_SKIPPED);
    }

private:
    std::vector<std::string> programs_;
};

} // namespace test
