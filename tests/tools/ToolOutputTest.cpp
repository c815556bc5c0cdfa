// formc and glyphstrip_rescomp never destroy a file: an output they cannot write whole stays
// as it was, no temporary file is left behind, and no symbolic link is written through.
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string Precious = "precious: the only copy\n";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const std::string& data) {
    std::ofstream(path, std::ios::binary) << data;
}

std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

struct Limits {
    // RLIMIT_FSIZE: a write past this many bytes fails, as on a full file system.
    std::optional<rlim_t> FileSize;
    // Whether going past it ends the process (SIGXFSZ), as a kill during the write does;
    // otherwise the signal is ignored and the write fails with EFBIG.
    bool KilledAtTheLimit = false;
};

struct Outcome {
    int Status = -1;    // the exit status; -1 when a signal ended the process
    int Signal = 0;     // the signal that ended it
    std::string Errors; // what it wrote on stderr
};

// Runs `args` with stderr read through a pipe, which no file size limit applies to.
Outcome RunTool(const std::vector<std::string>& args, Limits limits = {}) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], STDERR_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, STDOUT_FILENO);
        if (limits.FileSize) {
            const rlimit limit{*limits.FileSize, *limits.FileSize};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::signal(SIGXFSZ, limits.KilledAtTheLimit ? SIG_DFL : SIG_IGN);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    Outcome outcome;
    char chunk[4096];
    for (ssize_t count; (count = read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
        outcome.Errors.append(chunk, std::size_t(count));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status))
        outcome.Status = WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        outcome.Signal = WTERMSIG(status);
    return outcome;
}

// One tool with a good input it makes in a folder, and the arguments that make `output` of it.
struct Tool {
    std::string Name;
    std::function<std::vector<std::string>(const fs::path& dir, const fs::path& output)> Prepare;
};

void PrintTo(const Tool& tool, std::ostream* out) {
    *out << tool.Name;
}

std::vector<std::string> CompileForm(const fs::path& dir, const fs::path& output) {
    fs::copy_file(UNIT1_DFM, dir / "form.dfm", fs::copy_options::overwrite_existing);
    return {FORMC_PATH, "text2bin", (dir / "form.dfm").string(), output.string()};
}

std::vector<std::string> DecompileForm(const fs::path& dir, const fs::path& output) {
    const Outcome compiled = RunTool(CompileForm(dir, dir / "form.bin"));
    EXPECT_EQ(compiled.Status, 0) << compiled.Errors;
    return {FORMC_PATH, "bin2text", (dir / "form.bin").string(), output.string()};
}

std::vector<std::string> EmbedResources(const fs::path& dir, const fs::path& output) {
    WriteFile(dir / "blob.bin", std::string(1000, 'b'));
    WriteFile(dir / "res.list", "BLOB RCDATA 0 blob.bin\n");
    return {RESCOMP_PATH, (dir / "res.list").string(), output.string()};
}

const Tool Tools[] = {
    {"formc_text2bin", CompileForm},
    {"formc_bin2text", DecompileForm},
    {"rescomp", EmbedResources},
};

// A scratch folder of its own, for a tool's input and an earlier output worth keeping.
class ScratchFolderTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tool-output-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path Output() const { return dir_ / "out"; }

    fs::path dir_;
};

class ToolOutputTest : public ScratchFolderTest, public testing::WithParamInterface<Tool> {
protected:
    // The arguments that write `output`, with the input in place.
    std::vector<std::string> Arguments(const fs::path& output) const {
        return GetParam().Prepare(dir_, output);
    }
};

TEST_P(ToolOutputTest, AFullDiskLeavesTheEarlierOutputAsItWas) {
    WriteFile(Output(), Precious);
    const auto args = Arguments(Output());
    const auto before = Listing(dir_);
    const Outcome outcome = RunTool(args, {.FileSize = 64});
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_NE(outcome.Errors.find(Output().string() + ": File too large"), std::string::npos)
        << outcome.Errors;
    EXPECT_EQ(ReadFile(Output()), Precious);
    EXPECT_EQ(Listing(dir_), before) << "the temporary file is removed";
}

TEST_P(ToolOutputTest, AKillDuringTheWriteLeavesTheEarlierOutputAsItWas) {
    WriteFile(Output(), Precious);
    const Outcome outcome =
        RunTool(Arguments(Output()), {.FileSize = 64, .KilledAtTheLimit = true});
    EXPECT_EQ(outcome.Signal, SIGXFSZ);
    EXPECT_EQ(ReadFile(Output()), Precious);
}

TEST_P(ToolOutputTest, AFolderAsOutputIsLeftAlone) {
    fs::create_directory(Output());
    WriteFile(Output() / "kept", Precious);
    const auto args = Arguments(Output());
    const auto before = Listing(dir_);
    const Outcome outcome = RunTool(args);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_NE(outcome.Errors.find(Output().string() + ": Is a directory"), std::string::npos)
        << outcome.Errors;
    EXPECT_EQ(Listing(Output()), std::set<std::string>{"kept"});
    EXPECT_EQ(Listing(dir_), before);
}

// The device of /dev/full, made in the scratch folder: a tool that wrongly replaced it must not
// take the machine's own. Without the right to make devices, a pipe is the file that is no
// regular file.
TEST_P(ToolOutputTest, ADeviceAsOutputIsRefused) {
    const fs::path full = dir_ / "full";
    const bool made =
        mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0 || mkfifo(full.c_str(), 0666) == 0;
    ASSERT_TRUE(made);
    const auto args = Arguments(full);
    const auto before = Listing(dir_);
    const Outcome outcome = RunTool(args);
    EXPECT_EQ(outcome.Status, 1);
    EXPECT_NE(outcome.Errors.find(full.string() + ": not a regular file"), std::string::npos)
        << outcome.Errors;
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(full))) << "the device is not replaced";
    EXPECT_EQ(Listing(dir_), before);
}

TEST_P(ToolOutputTest, NoSymbolicLinkIsWrittenThrough) {
    const fs::path precious = dir_ / "precious.txt";
    WriteFile(precious, Precious);
    // A link where the output goes, and one where a temporary file of a fixed name would go.
    fs::create_symlink(precious, Output());
    fs::create_symlink(precious, Output().string() + ".tmp");
    const Outcome outcome = RunTool(Arguments(Output()));
    EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
    EXPECT_EQ(ReadFile(precious), Precious);
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Output()))) << "the link is replaced";
    EXPECT_TRUE(fs::is_symlink(Output().string() + ".tmp"));
}

TEST_P(ToolOutputTest, AReplacedOutputKeepsItsPermissions) {
    WriteFile(Output(), Precious);
    fs::permissions(Output(),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const Outcome outcome = RunTool(Arguments(Output()));
    EXPECT_EQ(outcome.Status, 0) << outcome.Errors;
    EXPECT_NE(ReadFile(Output()), Precious);
    EXPECT_EQ(fs::status(Output()).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

INSTANTIATE_TEST_SUITE_P(Tools, ToolOutputTest, testing::ValuesIn(Tools),
                         [](const auto& param) { return param.param.Name; });

using ToolInputTest = ScratchFolderTest;

// The output is made whole before it replaces anything, so the input may be the output.
TEST_F(ToolInputTest, FormcMayReplaceItsOwnInput) {
    const fs::path form = dir_ / "form.bin";
    ASSERT_EQ(RunTool(CompileForm(dir_, form)).Status, 0);
    const std::string binary = ReadFile(form);
    const Outcome cut = RunTool({FORMC_PATH, "bin2text", form.string(), form.string()},
                                {.FileSize = binary.size()});
    EXPECT_EQ(cut.Status, 1) << "the text is larger than the binary";
    EXPECT_EQ(ReadFile(form), binary);

    ASSERT_EQ(RunTool({FORMC_PATH, "bin2text", form.string(), form.string()}).Status, 0);
    EXPECT_EQ(ReadFile(form), ReadFile(UNIT1_DFM));
    ASSERT_EQ(RunTool({FORMC_PATH, "text2bin", form.string(), form.string()}).Status, 0);
    EXPECT_EQ(ReadFile(form), binary);
}

// Its inputs are known only once the list is read, so an output among them is refused.
TEST_F(ToolInputTest, RescompRefusesAnOutputThatIsOneOfItsInputs) {
    EmbedResources(dir_, Output());
    fs::create_directory(dir_ / "sub");
    fs::create_hard_link(dir_ / "blob.bin", dir_ / "blob-link.bin");
    const std::string list = (dir_ / "res.list").string();
    const std::vector<std::vector<std::string>> cases = {
        {RESCOMP_PATH, list, list},
        {RESCOMP_PATH, list, (dir_ / "sub" / ".." / "res.list").string()},
        {RESCOMP_PATH, list, (dir_ / "blob-link.bin").string()},
        {RESCOMP_PATH, "--depfile", (dir_ / "blob.bin").string(), list, Output().string()},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args[args.size() - 1]);
        const std::string listBefore = ReadFile(list);
        const std::string blobBefore = ReadFile(dir_ / "blob.bin");
        const Outcome outcome = RunTool(args);
        EXPECT_EQ(outcome.Status, 1);
        EXPECT_NE(outcome.Errors.find("is also an input"), std::string::npos) << outcome.Errors;
        EXPECT_EQ(ReadFile(list), listBefore);
        EXPECT_EQ(ReadFile(dir_ / "blob.bin"), blobBefore);
    }
}

TEST_F(ToolInputTest, RescompRefusesAFunctionNameThatIsNoIdentifierOrAKeyword) {
    EmbedResources(dir_, Output());
    for (const std::string name : {"int", "app::class", "co_await", "2nd", "a::"}) {
        SCOPED_TRACE(name);
        const Outcome outcome = RunTool(
            {RESCOMP_PATH, "--function", name, (dir_ / "res.list").string(), Output().string()});
        EXPECT_EQ(outcome.Status, 2);
        EXPECT_NE(outcome.Errors.find("--function " + name + ": expected a C++ identifier"),
                  std::string::npos)
            << outcome.Errors;
        EXPECT_FALSE(fs::exists(Output()));
    }
}

} // namespace
