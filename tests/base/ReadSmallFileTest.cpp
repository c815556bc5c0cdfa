/*
 * Reads a small file under a size limit and checks the bytes, or the step that failed and its
 * reason. The fixture makes a directory with one entry of each kind, and a table asks for each by
 * name, limit and treatment of symbolic links.
 */
#include "base/ReadSmallFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ReadSmallFileTest : public testing::Test {
protected:
    ReadSmallFileTest() {
        // mkdtemp writes the final name over the X's, so it needs a string it can change.
        std::string name = (fs::temp_directory_path() / "read-small-file-XXXXXX").string();
        dir_ = ::mkdtemp(name.data());
        // The temporary stream closes at the end of this statement, so the ten bytes are written
        // before any test reads them.
        std::ofstream(dir_ / "ten") << "0123456789";
        fs::create_directory(dir_ / "folder");
        fs::create_symlink(dir_ / "ten", dir_ / "link");
        ::mkfifo((dir_ / "pipe").c_str(), 0600);
    }
    ~ReadSmallFileTest() override { fs::remove_all(dir_); }

    fs::path dir_;
};

} // namespace

TEST_F(ReadSmallFileTest, SaysWhichStepFailedAndWhyWithoutWaitingForAPipe) {
    struct Case {
        const char* Name;
        std::size_t Limit;
        base::SymbolicLinks Links;
        std::optional<std::string> Bytes;
        std::string FailedStep;
        std::string Reason;
    };
    using enum base::SymbolicLinks;
    // A limit equal to the size is enough: ten bytes pass at 10 and fail at 9. The pipe has no
    // writer, so a plain blocking open would hang here.
    const Case cases[] = {
        {"ten", 10, Refuse, "0123456789", "", ""},
        {"ten", 9, Refuse, std::nullopt, "read", "larger than 9 bytes"},
        {"missing", 10, Refuse, std::nullopt, "open", "No such file or directory"},
        {"folder", 10, Refuse, std::nullopt, "read", "Is a directory"},
        {"pipe", 10, Refuse, std::nullopt, "read", "not a regular file"},
        {"link", 10, Refuse, std::nullopt, "open", "Too many levels of symbolic links"},
        {"link", 10, Follow, "0123456789", "", ""},
    };
    for (const Case& c : cases) {
        const base::FileContent content = base::ReadFileContent(dir_ / c.Name, c.Limit, c.Links);
        EXPECT_EQ(content.Bytes, c.Bytes) << c.Name;
        EXPECT_EQ(content.FailedStep, c.FailedStep) << c.Name;
        EXPECT_EQ(content.Reason, c.Reason) << c.Name;
        // ReadSmallFile takes no choice about links and must answer as Refuse does.
        if (c.Links == Refuse) {
            EXPECT_EQ(base::ReadSmallFile(dir_ / c.Name, c.Limit), c.Bytes) << c.Name;
        }
    }
}
