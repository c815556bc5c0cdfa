/*
 * Runs the formc program through the shell and judges it by exit status, error output and the
 * files it writes. A fixture gives each test its own scratch directory, where inputs, outputs and
 * the captured stderr live. One test converts a form to binary and back against stored files, the
 * other feeds in bad input and bad command lines.
 */
#include "StreamsTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using streamstest::ReadFile;

namespace {

// Runs formc in a scratch directory of its own.
class FormcTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this must be a writable array.
        char pattern[] = "/tmp/formc-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    void Write(const std::string& name, const std::string& data) const {
        // The temporary stream closes at the end of this statement, so the data is on disk before
        // formc starts.
        std::ofstream(Path(name), std::ios::binary) << data;
    }

    // formc's exit status; its stderr lands in Errors().
    int Run(const std::string& arguments) const {
        // The shell splits this string, so paths in the arguments must hold no blanks or shell
        // characters. The redirection truncates stderr.txt, so Errors() describes the latest run
        // alone.
        const std::string command =
            std::string(FORMC_PATH) + " " + arguments + " 2>" + Path("stderr.txt");
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Errors() const { return ReadFile(Path("stderr.txt")); }

    std::filesystem::path dir_;
};

} // namespace

TEST_F(FormcTest, CompilesAndDecompilesTheStoredLayoutExactly) {
    // The next conversion reads Unit1.bin, hence a failure here ends the test.
    ASSERT_EQ(Run(std::string("text2bin ") + UNIT1_DFM + " " + Path("Unit1.bin")), 0) << Errors();
    EXPECT_EQ(ReadFile(Path("Unit1.bin")), ReadFile(UNIT1_BIN));
    ASSERT_EQ(Run("bin2text " + Path("Unit1.bin") + " " + Path("Unit1.txt")), 0) << Errors();
    EXPECT_EQ(ReadFile(Path("Unit1.txt")), ReadFile(UNIT1_DFM));
    EXPECT_EQ(Errors(), "");
}

TEST_F(FormcTest, ReportsEachErrorOnOneLineNamingFileAndPlace) {
    struct Case {
        std::string Arguments;
        std::string Fragment;
    };
    Write("bad.dfm", "object Form1: TForm1\n  Left 0\nend\n");
    // These are 4 + 1 + 6 = 11 bytes, so the input ends where the object name's length should
    // follow.
    Write("bad.bin", "TPF0\x06TForm1");
    // An object named to retitle the terminal, with a property named to clear it.
    Write("hostile.bin",
          std::string("TPF0\x06TForm1\x0a\x1b]0;owned\x07\x04\x1b[2J\x02\x01\0\0", 31));
    std::filesystem::create_directory(Path("folder.dfm"));
    const Case cases[] = {
        {"text2bin " + Path("bad.dfm") + " " + Path("out"),
         "bad.dfm: expected '=' at line 2, column 8"},
        {"bin2text " + Path("bad.bin") + " " + Path("out"), "bad.bin: stream ends at offset 11"},
        {"text2bin " + Path("missing.dfm") + " " + Path("out"),
         "cannot open " + Path("missing.dfm")},
        {"bin2text " + Path("bad.dfm") + " " + Path("out"), "no TPF0 signature at offset 0"},
        {"text2bin " + Path("folder.dfm") + " " + Path("out"),
         "cannot read " + Path("folder.dfm") + ": Is a directory"},
        {"bin2text " + Path("hostile.bin") + " " + Path("out"),
         "hostile.bin: '\\x1b]0;owned\\x07' is no identifier"},
        {"text2bin " + Path("bad.dfm"), "usage: formc"},
        {"compile " + Path("bad.dfm") + " " + Path("out"), "usage: formc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Arguments);
        EXPECT_NE(Run(c.Arguments), 0);
        const std::string errors = Errors();
        EXPECT_NE(errors.find(c.Fragment), std::string::npos) << errors;
        // One newline also proves that control bytes from the input did not break the message
        // apart.
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.find_first_of("\x07\x1b"), std::string::npos) << errors;
        // The cases share this output path, so a file left by one would fail the later ones too.
        EXPECT_FALSE(std::filesystem::exists(Path("out")));
    }
}
