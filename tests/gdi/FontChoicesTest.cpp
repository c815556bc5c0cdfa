// Kept font choices: the set of code points a face covers, the file they are kept in, and the
// includes of a configuration that the file's stamp watches.
#include "gdi/font/FontChoices.h"

#include "gdi/font/CodeRanges.h"
#include "gdi/font/ConfigIncludes.h"
#include "support/ScopedEnvironment.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace gdi {
namespace {

// Ranges must arrive in ascending order. A range that touches the last one is merged into it, and
// a refused one leaves the set as it was, which is why two ranges remain after five calls.
TEST(CodeRangesTest, AppendsAscendingRangesAndFindsTheirCharacters) {
    CodeRanges ranges;
    EXPECT_TRUE(ranges.Append(U'A', U'Z'));
    EXPECT_TRUE(ranges.Append(U'[', U'['));  // touching: joined
    EXPECT_FALSE(ranges.Append(U'M', U'P')); // not past the others
    EXPECT_FALSE(ranges.Append(U'z', U'a')); // empty
    EXPECT_TRUE(ranges.Append(U'\x4E00', U'\x9FFF'));
    EXPECT_EQ(ranges.Ranges().size(), 2u);
    // Tests both sides of each edge: '[' is the end of the joined range and '\\' the character
    // right after it.
    for (const auto& [character, covered] :
         std::vector<std::pair<char32_t, bool>>{{U'@', false},
                                                {U'A', true},
                                                {U'[', true},
                                                {U'\\', false},
                                                {U'\x4E00', true},
                                                {U'\x9FFF', true},
                                                {U'\xA000', false}})
        EXPECT_EQ(ranges.Has(character), covered) << std::hex << std::uint32_t(character);
    EXPECT_FALSE(CodeRanges().Has(U'A'));
}

class FontChoicesFileTest : public testing::Test {
protected:
    // Tests run side by side in processes of their own.
    const std::string file_ =
        testing::TempDir() + "glyphstrip-font-choices-" + std::to_string(getpid());

    // A test may end with the file already gone, so the result of the removal is ignored.
    void TearDown() override { std::remove(file_.c_str()); }

    // Reads the file whole. A file that cannot be opened gives an empty string.
    std::string Text() const {
        std::ifstream in(file_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The temporary stream is closed at the end of the statement, so the text is on file before
    // anything reads it.
    void Rewrite(const std::string& text) const { std::ofstream(file_) << text; }
};

// Fills every field of FontChoices, with values that are awkward to store: control characters, a
// match without a face and keys that differ in one part.
FontChoices Sample() {
    CodeRanges latin;
    latin.Append(U' ', U'~');
    CodeRanges cjk;
    cjk.Append(U'\x3000', U'\x30FF');
    cjk.Append(U'\x4E00', U'\x9FFF');
    const FaceLocation dejavu{"/fonts/DejaVu Sans.ttf", 0, "DejaVu Sans"};
    // The tab, backslash and line break would each be taken for part of the file's own syntax
    // unless they are escaped.
    const FaceLocation noto{"/fonts/odd\tname\\with\nbreaks.ttc", 2, "Noto Sans CJK JP"};
    const FaceDescription tahoma{"Tahoma", 700, true};
    FontChoices choices;
    choices.Watched = {"/etc/fonts/fonts.conf", "/home/someone/.config/fontconfig/fonts.conf"};
    choices.Stamp = "fontconfig 21401\nHOME=/home/someone\n";
    // The second question has an empty location as its answer, and its name holds a tab, so keys
    // need escaping as well as paths.
    choices.Matches = {{ChoiceKey(tahoma), dejavu}, {ChoiceKey({"No\tSuch", 0, false}), {}}};
    choices.Sorts = {{ChoiceKey(tahoma), {{dejavu, latin}, {noto, cjk}}}};
    const DesktopTextSettings desktop{true, {}, HintStyle::Full, SubpixelOrder::Rgb, {}};
    // Both keys have the same description, size and face, and differ only in the desktop settings.
    // If ChoiceKey left those out, the two entries would share one key.
    choices.Settings = {
        {ChoiceKey(tahoma, 17, desktop, noto),
         RenderSettings{false, HintStyle::None, true, SubpixelOrder::Bgr, LcdFilter::Light, true}},
        {ChoiceKey(tahoma, 17, {}, noto), RenderSettings{}}};
    return choices;
}

// Compares field by field, so that a failure tells which part was lost.
void ExpectSame(const FontChoices& read, const FontChoices& written) {
    EXPECT_EQ(read.Watched, written.Watched);
    EXPECT_EQ(read.Stamp, written.Stamp);
    EXPECT_EQ(read.Matches, written.Matches);
    EXPECT_EQ(read.Sorts, written.Sorts);
    EXPECT_EQ(read.Settings, written.Settings);
}

TEST_F(FontChoicesFileTest, ReadsBackWhatItWrote) {
    const FontChoices written = Sample();
    ASSERT_TRUE(written.Write(file_));
    const std::optional<FontChoices> read = FontChoices::Read(file_);
    ASSERT_TRUE(read);
    ExpectSame(*read, written);
    // The settings keys tell the desktop's settings apart.
    EXPECT_EQ(read->Settings.size(), 2u);
}

TEST_F(FontChoicesFileTest, TakesNothingFromAFileThatIsNotWhole) {
    ASSERT_TRUE(Sample().Write(file_));
    const std::string whole = Text();
    // Offsets of the first face and first match record; the + 1 steps over the line break before
    // them. The cases below insert a line there, so that a damaged record sits among good ones.
    const std::size_t faces = whole.find("\nface\t") + 1;
    const std::size_t match = whole.find("\nmatch\t") + 1;
    // Each case spoils one thing in a file that is otherwise well formed. For example, 40-50,41-60
    // overlaps, 100000000 in hexadecimal is one more than 32 bits hold, and the last case repeats
    // the first match line, line break included.
    const struct {
        const char* Name;
        std::string Text;
    } damaged[] = {
        {"empty", ""},
        {"another format", "font-choices 2" + whole.substr(whole.find('\n'))},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"without its end", whole.substr(0, whole.rfind("end\n"))},
        {"more after its end", whole + "match\tx\t-\n"},
        {"an unknown record", whole.substr(0, match) + "guess\tx\n" + whole.substr(match)},
        {"a face that is not there",
         whole.substr(0, match) + "match\tx\t99\n" + whole.substr(match)},
        {"ranges out of order",
         whole.substr(0, faces) + "face\t/f.ttf\t0\tF\t40-50,41-60\n" + whole.substr(faces)},
        {"a range without its end",
         whole.substr(0, faces) + "face\t/f.ttf\t0\tF\t20-7e,a0\n" + whole.substr(faces)},
        {"ranges joined by another mark",
         whole.substr(0, faces) + "face\t/f.ttf\t0\tF\t20-7e;a0-ff\n" + whole.substr(faces)},
        {"a range not in hexadecimal",
         whole.substr(0, faces) + "face\t/f.ttf\t0\tF\t20-7g\n" + whole.substr(faces)},
        {"a range past 32 bits",
         whole.substr(0, faces) + "face\t/f.ttf\t0\tF\t20-100000000\n" + whole.substr(faces)},
        {"a bad escape", whole.substr(0, match) + "match\tx\\q\t-\n" + whole.substr(match)},
        {"a question asked twice", whole.substr(0, match) +
                                       whole.substr(match, whole.find('\n', match) - match + 1) +
                                       whole.substr(match)},
    };
    for (const auto& [name, text] : damaged) {
        Rewrite(text);
        EXPECT_FALSE(FontChoices::Read(file_)) << name;
    }
    // A file that does not exist is refused in the same way as a damaged one, without a different
    // kind of error.
    std::remove(file_.c_str());
    EXPECT_FALSE(FontChoices::Read(file_)) << "missing";
}

TEST_F(FontChoicesFileTest, ReplacesTheFileInOneStepAndOnlyForTheUser) {
    Rewrite("an older file");
    ASSERT_TRUE(Sample().Write(file_));
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(Text().rfind("font-choices 1\n", 0), 0u);
    // The comparison is exact: no permission of group or others may be carried over from the older
    // file.
    EXPECT_EQ(std::filesystem::status(file_).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Folders cannot be created under /proc, not even by root, so this write fails whoever runs
    // the test and must say so.
    EXPECT_FALSE(Sample().Write("/proc/no-such-directory/font-choices"));
}

// How a call run in a child process of its own ended: whether it returned before the deadline,
// what it returned, the signal that ended it, and how much its resident memory grew.
struct ChildOutcome {
    bool Finished = false;
    bool Result = false;
    // Zero if the child ended by itself or was killed with SIGKILL at the deadline; the latter
    // shows only as Finished being false.
    int Signal = 0;
    long GrowthKiB = 0;
};

// The line reads like "VmRSS:   5120 kB". substr(6) drops the label, and stol skips the blanks and
// stops before the unit, giving 5120.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Runs `call` in a child, which `prepare` sets up first; the child is ended at the deadline.
ChildOutcome InChild(
    const std::function<bool()>& call, const std::function<void()>& prepare = [] {}) {
    // The pipe carries the answer back, since a forked child shares no variables with its parent.
    int result[2];
    if (pipe(result) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        // Runs in the child, so limits and signal settings made here do not reach the test
        // process. It comes before the first measurement and is therefore not counted as growth of
        // the call.
        prepare();
        const long before = ResidentKiB();
        const char answer[2] = {char(call() ? 1 : 0), 0};
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        // On Linux ru_maxrss is the peak in KiB, so memory that the call took and gave back still
        // counts.
        const long growth = usage.ru_maxrss - before;
        (void)!write(result[1], answer, 1);
        (void)!write(result[1], &growth, sizeof growth);
        // _exit skips exit handlers and the flushing of buffers copied from the parent, which
        // would otherwise print test output twice.
        _exit(0);
    }
    // The parent must give up its own writing end. Otherwise a child that died without answering
    // would leave the pipe open, and poll would wait out its full time instead of seeing the end.
    close(result[1]);
    ChildOutcome outcome;
    pollfd ready{result[0], POLLIN, 0};
    // Waits at most 10 seconds. A child that dies early also makes the pipe ready, but then the
    // read returns 0 and Finished stays false.
    if (poll(&ready, 1, 10'000) == 1) {
        char answer = 0;
        // Reads in the order the child wrote: the answer byte, then the growth. Both must arrive
        // for the call to count as finished.
        outcome.Finished = read(result[0], &answer, 1) == 1 &&
                           read(result[0], &outcome.GrowthKiB, sizeof outcome.GrowthKiB) ==
                               ssize_t(sizeof outcome.GrowthKiB);
        outcome.Result = answer == 1;
    }
    // A child that has already ended keeps its process id until waitpid below, so the signal
    // cannot hit an unrelated process.
    if (!outcome.Finished)
        kill(child, SIGKILL);
    close(result[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // SIGKILL is left out because it is the signal this function sends itself.
    if (WIFSIGNALED(status) && WTERMSIG(status) != SIGKILL)
        outcome.Signal = WTERMSIG(status);
    return outcome;
}

// Files at the kept file's place that no run of the program wrote: each is refused at once,
// without waiting for a writer and without reading what it stands for.
TEST_F(FontChoicesFileTest, IgnoresAFileThatIsNoSmallRegularFile) {
    // Each kind goes wrong in its own way if simply opened and read: a pipe blocks until a writer
    // comes, /dev/zero never ends and the sparse file would fill a gigabyte of memory. The link to
    // good choices is refused although its content is valid.
    const struct {
        const char* Name;
        std::function<void(const std::string&)> Make;
    } planted[] = {
        {"a pipe without a writer", [](const std::string& file) { mkfifo(file.c_str(), 0600); }},
        {"a link to an endless device",
         [](const std::string& file) { std::filesystem::create_symlink("/dev/zero", file); }},
        {"a link to good choices",
         [](const std::string& file) {
             ASSERT_TRUE(Sample().Write(file + ".target"));
             std::filesystem::create_symlink(file + ".target", file);
         }},
        {"a sparse gigabyte",
         [](const std::string& file) {
             // Creates an empty file, which resize_file needs. The enlarged file takes up almost
             // no disk space, so the case is cheap to set up.
             std::ofstream{file};
             std::filesystem::resize_file(file, std::uintmax_t(1) << 30);
         }},
        {"a folder", [](const std::string& file) { std::filesystem::create_directory(file); }},
    };
    for (const auto& [name, make] : planted) {
        make(file_);
        // Runs in a child so that a read that blocks fails this case instead of hanging the whole
        // test.
        const ChildOutcome outcome = InChild([this] { return bool(FontChoices::Read(file_)); });
        EXPECT_TRUE(outcome.Finished) << name << ": still reading after 10 s";
        EXPECT_FALSE(outcome.Result) << name;
        // 16 MiB is far below the gigabyte that reading the sparse file whole would take.
        EXPECT_LT(outcome.GrowthKiB, 16 * 1024) << name;
        // remove_all also takes the folder, and for a link it removes the link itself, so the
        // target needs a removal of its own.
        std::filesystem::remove_all(file_);
        std::filesystem::remove(file_ + ".target");
    }
}

TEST_F(FontChoicesFileTest, ReadsAFileUpToItsBoundAndNoLarger) {
    ASSERT_TRUE(Sample().Write(file_));
    const std::string whole = Text();
    // A long question fills the file to the byte; one more byte is too much.
    const auto withQuestionOf = [&whole](std::size_t length) {
        // Takes off the closing "end\n", 4 bytes, and adds 6 bytes before the question and 7 after
        // it. The text therefore grows by the question's length plus 9, which is the 9 subtracted
        // below.
        return whole.substr(0, whole.size() - 4) + "match\t" + std::string(length, 'q') +
               "\t-\nend\n";
    };
    const std::size_t filling = FontChoices::MaxFileSize - whole.size() - 9;
    // Checks the sum above, so that the two reads really fall on the bound and one byte past it.
    ASSERT_EQ(withQuestionOf(filling).size(), FontChoices::MaxFileSize);
    Rewrite(withQuestionOf(filling));
    EXPECT_TRUE(FontChoices::Read(file_)) << "at the bound";
    Rewrite(withQuestionOf(filling + 1));
    EXPECT_FALSE(FontChoices::Read(file_)) << "a byte past it";
}

// Someone who may write the folder plants links where a writer that trusts a temporary name
// would write: what they point to is never touched, and no temporary file is left.
TEST(FontChoicesReplaceTest, NeverWritesThroughALinkPlantedBesideIt) {
    // mkdtemp writes the chosen name over the X's in place, so the string becomes the folder's
    // path only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "font-choices-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path folder = pattern;
    const std::filesystem::path file = folder / "font-choices";
    std::ofstream(folder / "victim") << "precious";
    // Temporary names that are easy to foresee, one of them with the id of this very process,
    // which is the one that calls Write.
    const std::vector<std::string> planted{"font-choices.new." + std::to_string(getpid()),
                                           "font-choices.new", "font-choices.tmp"};
    for (const std::string& name : planted)
        std::filesystem::create_symlink(folder / "victim", folder / name);

    ASSERT_TRUE(Sample().Write(file));
    std::ifstream victim(folder / "victim");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "precious");
    EXPECT_TRUE(FontChoices::Read(file));
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    std::set<std::string> expected(planted.begin(), planted.end());
    expected.insert({"font-choices", "victim"});
    // Comparing the whole set catches both a temporary file left behind and a planted link that
    // was removed or replaced.
    EXPECT_EQ(names, expected);
    std::filesystem::remove_all(folder);
}

// Kept choices are optional: at a file size limit the write is given up, the process lives on
// (by default the kernel ends a process that writes past it) and the earlier file stays.
TEST_F(FontChoicesFileTest, GivesUpTheWriteAtAFileSizeLimitAndLivesOn) {
    // With 0 not even the first byte can be written; with 64 the write stops partway through the
    // text.
    for (const rlim_t bytes : {rlim_t(0), rlim_t(64)}) {
        // Written by the parent before the child exists, so the limit does not apply to it.
        Rewrite("an older file");
        const ChildOutcome outcome = InChild([this] { return Sample().Write(file_); },
                                             [bytes] {
                                                 const rlimit limit{bytes, bytes};
                                                 // The limit counts for regular files only, so the
                                                 // child can still send its answer through the pipe.
                                                 setrlimit(RLIMIT_FSIZE, &limit);
                                                 // Undoes any handling inherited from the test
                                                 // process, so the signal would end the child unless
                                                 // Write itself deals with it.
                                                 std::signal(SIGXFSZ, SIG_DFL);
                                             });
        EXPECT_EQ(outcome.Signal, 0) << bytes << " bytes: " << strsignal(outcome.Signal);
        EXPECT_TRUE(outcome.Finished) << bytes << " bytes";
        EXPECT_FALSE(outcome.Result) << bytes << " bytes";
        // Also shows that the partial text of the 64-byte run never reached the file's own name.
        EXPECT_EQ(Text(), "an older file") << bytes << " bytes";
    }
}

struct IncludeCase {
    const char* Name;
    // Placed inside a complete fontconfig document by the test, so it may be any markup, even a
    // comment.
    std::string Element;
    std::vector<std::string> Paths;
};

// A home directory and no fontconfig variables, whatever the tests run in.
class ConfigIncludesTest : public testing::TestWithParam<IncludeCase> {
protected:
    void SetUp() override {
        environment_.Set("HOME", "/home/someone");
        // Each of these would change the expected paths: the first replaces ~/.config, the second
        // adds folders to search and the third adds a second form of each path.
        for (const char* name : {"XDG_CONFIG_HOME", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"})
            environment_.Unset(name);
    }
    ::test::ScopedEnvironment environment_;
};

// Shares the environment set up above under a suite name of its own, for a test without
// parameters. Such a test must not call GetParam.
class IncludeSearchTest : public ConfigIncludesTest {};

TEST_P(ConfigIncludesTest, WatchesEveryPlaceAnIncludeMayName) {
    const IncludeCase& include = GetParam();
    // The commented include for /old is in every case's text, so a reader that ignored comments
    // would fail them all.
    const std::string text = "<?xml version=\"1.0\"?>\n<fontconfig>\n<!-- <include>/old</include> "
                             "-->\n" +
                             include.Element + "\n</fontconfig>\n";
    EXPECT_EQ(IncludedPaths("/etc/fonts/conf.d/50-user.conf", text), include.Paths);
}

// The relative include gives two paths: beside the including file first, then in the built-in
// configuration folder. It also shows that blanks around a name are dropped, and the escaped one
// that &amp; is turned back into &.
INSTANTIATE_TEST_SUITE_P(
    Includes, ConfigIncludesTest,
    testing::Values(
        IncludeCase{
            "absolute", "<include>/etc/fonts/extra.conf</include>", {"/etc/fonts/extra.conf"}},
        IncludeCase{"home",
                    "<include ignore_missing=\"yes\">~/.fonts.conf</include>",
                    {"/home/someone/.fonts.conf"}},
        IncludeCase{
            "xdg",
            "<include ignore_missing=\"yes\" prefix=\"xdg\">fontconfig/fonts.conf</include>",
            {"/home/someone/.config/fontconfig/fonts.conf"}},
        IncludeCase{
            "relative",
            "<include ignore_missing=\"yes\">  local.conf\n</include>",
            {"/etc/fonts/conf.d/local.conf", GLYPHSTRIP_TEST_FONTCONFIG_CONFDIR "/local.conf"}},
        IncludeCase{
            "escaped", "<include>/etc/fonts/a&amp;b.conf</include>", {"/etc/fonts/a&b.conf"}},
        IncludeCase{"commented out", "<!-- <include>/etc/x.conf</include> -->", {}}),
    [](const testing::TestParamInfo<IncludeCase>& include) {
        std::string name = include.param.Name;
        // Test names may not contain spaces, so "commented out" becomes "commented_out".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(WorkingDirectoryFoldersTest, NamesTheFoldersThatFollowTheWorkingDirectory) {
    const std::string text =
        "<fontconfig><dir prefix=\"cwd\">a</dir><dir>b/c</dir><dir prefix='default'>d</dir>"
        "<dir prefix=\"xdg\">fonts</dir><dir prefix=\"relative\">e</dir><dir>/abs</dir>"
        "<dir>~/f</dir><!-- <dir>commented</dir> --><cachedir prefix=\"cwd\"> g </cachedir>"
        "<cachedir>~/.cache</cachedir><remap-dir prefix=\"cwd\" as-path=\"/x\">h</remap-dir>"
        "<dirs>i</dirs></fontconfig>";
    // A folder counts if its prefix is cwd, default or absent and its path is neither absolute nor
    // under ~. The remap-dir entry h is listed with the fonts, and <dirs> is passed over because
    // the whole element name must match.
    const WorkingDirectoryFolders folders = FoldersFromWorkingDirectory(text);
    EXPECT_EQ(folders.Fonts, (std::vector<std::string>{"a", "b/c", "d", "h"}));
    EXPECT_EQ(folders.Caches, (std::vector<std::string>{"g"}));
}

// Debian's conf.d holds links into conf.avail; 50-user.conf among them includes the user's
// fonts.conf, which must be watched before it exists.
TEST(PathsNamedInTest, ReadsAConfigurationFileThroughALink) {
    std::string name = (std::filesystem::temp_directory_path() / "paths-named-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(name.data());
    std::filesystem::create_directory(dir / "conf.avail");
    std::filesystem::create_directory(dir / "conf.d");
    std::ofstream(dir / "conf.avail" / "50-user.conf")
        << "<fontconfig><include ignore_missing=\"yes\">/home/someone/fonts.conf</include>"
           "<cachedir prefix=\"cwd\">cache</cachedir></fontconfig>";
    std::filesystem::create_symlink(dir / "conf.avail" / "50-user.conf",
                                    dir / "conf.d" / "50-user.conf");
    // Asked for through the link in conf.d, while the text is in conf.avail.
    const NamedPaths named = PathsNamedIn(dir / "conf.d" / "50-user.conf");
    // The result holds strings of its own, so the folder can go before the checks.
    std::filesystem::remove_all(dir);
    // The include is listed although nothing looks at whether it exists, and the cache folder
    // appears both here and in Caches.
    EXPECT_EQ(named.Paths, (std::vector<std::string>{"/home/someone/fonts.conf", "cache"}));
    EXPECT_EQ(named.Caches, std::vector<std::string>{"cache"});
}

TEST_F(IncludeSearchTest, FollowsTheSearchPathAndTheSystemRoot) {
    environment_.Set("XDG_CONFIG_HOME", "/xdg");
    environment_.Set("FONTCONFIG_PATH", "/one:/two");
    // With a system root each candidate is listed twice, first as it is and then with /root in
    // front.
    environment_.Set("FONTCONFIG_SYSROOT", "/root");
    const std::string text =
        "<include prefix=\"xdg\">fontconfig</include><include>x.conf</include>";
    // The xdg include has one place and the relative one has four: the file's own folder, /one,
    // /two and the built-in folder. Doubled by the system root, that makes ten paths, compared in
    // search order.
    EXPECT_EQ(IncludedPaths("/c/fonts.conf", text),
              (std::vector<std::string>{"/xdg/fontconfig", "/root/xdg/fontconfig", "/c/x.conf",
                                        "/root/c/x.conf", "/one/x.conf", "/root/one/x.conf",
                                        "/two/x.conf", "/root/two/x.conf",
                                        GLYPHSTRIP_TEST_FONTCONFIG_CONFDIR "/x.conf",
                                        "/root" GLYPHSTRIP_TEST_FONTCONFIG_CONFDIR "/x.conf"}));
}

} // namespace
} // namespace gdi
