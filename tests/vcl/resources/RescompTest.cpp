/*
 * Tests the resource compiler from list text to generated source. The fixture gives a test its own
 * folder, where it writes input files; the list text itself is passed in memory, parsed into
 * entries, and compiled into resources plus the settings read from the manifest. Icon files are
 * built byte by byte, so that the expected resource bytes and the malformed variants can be worked
 * out from known offsets. Errors are compared as text, because a message has to lead the user back
 * to the list line and the file.
 */
#include "IconFile.h"
#include "RescompError.h"
#include "ResourceCompiler.h"
#include "ResourceList.h"
#include "SourceWriter.h"
#include "support/LittleEndian.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using rescomp::ResourceKey;
using Bytes = std::vector<std::uint8_t>;

// Runs `action` and returns the message of the RescompError it throws, or "" if none.
template <typename F>
std::string ErrorOf(F action) {
    try {
        action();
    } catch (const rescomp::RescompError& e) {
        return e.what();
    }
    return "";
}

// An .ico file whose images are the given byte strings, each claiming to be side x side.
Bytes IcoFile(const std::vector<Bytes>& images) {
    // An .ico file starts with a 6-byte header and one 16-byte directory entry per image, and the
    // image data follows. Bytes not set below stay zero. For images of 2 and 4 bytes the directory
    // ends at 6 + 32 = 38, so the data lies at 38 and 40 and the file is 44 bytes long.
    Bytes file(6 + 16 * images.size());
    PutU16(file, 2, 1);
    PutU16(file, 4, std::uint32_t(images.size()));
    for (std::size_t i = 0; i < images.size(); ++i) {
        const std::size_t at = 6 + 16 * i;
        // Width and height are one byte each: 16 for the first image, 32 for the second. A
        // sixteenth image would give 256, which wraps to 0, the format's own notation for 256.
        file[at] = file[at + 1] = std::uint8_t(16 * (i + 1));
        PutU16(file, at + 4, 1);
        PutU16(file, at + 6, 32);
        PutU32(file, at + 8, std::uint32_t(images[i].size()));
        // The data offset is the file's size before the image is appended, so this line has to
        // come before the insert.
        PutU32(file, at + 12, std::uint32_t(file.size()));
        file.insert(file.end(), images[i].begin(), images[i].end());
    }
    return file;
}

// A folder of its own under the system's temporary folder, removed afterwards.
class RescompTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "rescomp-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, hence the writable string, and creates
        // the folder under the resulting unique name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const std::string& name, const Bytes& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a test compiles it. Binary mode keeps newline bytes unchanged.
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    rescomp::ResourceList List(const std::string& text) const {
        // "res.list" is just the label that appears in messages, and no such file is written.
        // Relative paths in the list are resolved against dir_.
        return rescomp::ResourceList::Parse(text, "res.list", dir_);
    }
    rescomp::ResourceCompiler Compile(const std::string& text) const {
        return rescomp::ResourceCompiler::Compile(List(text));
    }

    fs::path dir_;
};

TEST_F(RescompTest, ListLinesGiveNameTypeLanguageAndPath) {
    // The lines vary the spelling on purpose: a Windows line end, extra blanks, a lower-case type,
    // a hexadecimal language, a path with an inner space, a path to normalise, and numbers as name
    // and type.
    const auto list = List("# comment\n\n"
                           "TFORM1 RCDATA 1028 Unit1.bin\r\n"
                           "  MainIcon  icon  0x0404  /abs/My Icon.ico  \n"
                           "1 MANIFEST 0 sub/../app.manifest\n"
                           "7 Custom 9 x\n"
                           "Notes 300 65535 y\n");
    const auto& e = list.Entries();
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[0].Name, ResourceKey("TFORM1"));
    EXPECT_EQ(e[0].Type, ResourceKey(rescomp::RtRcData));
    EXPECT_EQ(e[0].Language, 1028);
    EXPECT_EQ(e[0].Path, dir_ / "Unit1.bin");
    EXPECT_EQ(e[0].Where, "res.list:3");
    EXPECT_TRUE(e[1].IsIcon);
    EXPECT_EQ(e[1].Type, ResourceKey(rescomp::RtGroupIcon));
    EXPECT_EQ(e[1].Language, 0x0404);
    // The path is the rest of the line: its inner space stays, the trailing blanks go, and an
    // absolute path is not joined to dir_.
    EXPECT_EQ(e[1].Path, fs::path("/abs/My Icon.ico"));
    EXPECT_EQ(e[2].Name, ResourceKey(std::uint16_t(1)));
    EXPECT_EQ(e[2].Type, ResourceKey(rescomp::RtManifest));
    EXPECT_EQ(e[2].Path, dir_ / "app.manifest");
    EXPECT_EQ(e[3].Type, ResourceKey("Custom"));
    EXPECT_FALSE(e[3].IsIcon);
    EXPECT_EQ(e[4].Type, ResourceKey(std::uint16_t(300)));
    EXPECT_EQ(e[4].Language, 65535);
}

TEST_F(RescompTest, AByteOrderMarkAtTheStartIsSkipped) {
    // If the mark were kept, it would become part of the name here, and in the second list it
    // would hide the # that starts the comment.
    const auto list = List("\xEF\xBB\xBFTFORM1 RCDATA 1028 Unit1.bin\n");
    ASSERT_EQ(list.Entries().size(), 1u);
    EXPECT_EQ(list.Entries()[0].Name, ResourceKey("TFORM1"));
    EXPECT_EQ(List("\xEF\xBB\xBF# only a comment\n").Entries().size(), 0u);
}

TEST_F(RescompTest, BadLinesAreRejectedWithTheirLine) {
    const char* const bad[] = {
        "TFORM1 RCDATA 1028",          // no path
        "TFORM1",                      // only a name
        "TFORM1 RCDATA Chinese a.bin", // language not a number
        "TFORM1 RCDATA 65536 a.bin",   // language out of range
        "0 RCDATA 1028 a.bin",         // id 0
        "70000 RCDATA 1028 a.bin",     // id out of range
        "1st RCDATA 1028 a.bin",       // a name starting with a digit must be a number
        "X 0x RCDATA a.bin",
    };
    for (const char* line : bad) {
        const std::string message = ErrorOf([&] { List(std::string("# first\n") + line + "\n"); });
        EXPECT_EQ(message.rfind("res.list:2: ", 0), 0u) << line << " -> " << message;
    }
}

TEST_F(RescompTest, MissingFilesAreNamedWithTheirLine) {
    Write("a.bin", {1, 2});
    // a.bin exists, so the error can come from the second line alone.
    const std::string message = ErrorOf([&] { Compile("A RCDATA 0 a.bin\nB RCDATA 0 b.bin\n"); });
    EXPECT_NE(message.find("res.list:2"), std::string::npos) << message;
    EXPECT_NE(message.find((dir_ / "b.bin").string()), std::string::npos) << message;
    // The path "." resolves to the test's folder itself, which exists but cannot be read as a
    // file.
    EXPECT_NE(ErrorOf([&] { Compile("A RCDATA 0 .\n"); }), "") << "a folder is no file";
}

TEST_F(RescompTest, IconsBecomeImagesAndAGroupNumberedAcrossTheList) {
    Write("one.ico", IcoFile({{1, 1, 1}}));
    Write("two.ico", IcoFile({{2, 2}, {3, 3, 3, 3}}));
    // Image ids run on from one icon file to the next, even across languages: one.ico takes id 1,
    // and two.ico takes 2 and 3. An icon's images come before its group, and both carry the
    // language of the list line.
    const auto compiled = Compile("First ICON 1028 one.ico\nSecond ICON 9 two.ico\n");
    const auto& r = compiled.Resources();
    ASSERT_EQ(r.size(), 5u);
    const auto check = [&](std::size_t i, std::uint16_t type, const ResourceKey& name,
                           std::uint16_t language, const Bytes& data) {
        EXPECT_EQ(r[i].Type, ResourceKey(type)) << i;
        EXPECT_EQ(r[i].Name, name) << i;
        EXPECT_EQ(r[i].Language, language) << i;
        EXPECT_EQ(r[i].Data, data) << i;
    };
    check(0, rescomp::RtIcon, std::uint16_t(1), 1028, {1, 1, 1});
    // A group entry is 14 bytes instead of the file's 16, because a 2-byte image id replaces the
    // 4-byte data offset. One image therefore gives 6 + 14 = 20 bytes, ending in id 1.
    check(1, rescomp::RtGroupIcon, "First", 1028,
          {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 3, 0, 0, 0, 1, 0});
    check(2, rescomp::RtIcon, std::uint16_t(2), 9, {2, 2});
    check(3, rescomp::RtIcon, std::uint16_t(3), 9, {3, 3, 3, 3});
    check(4, rescomp::RtGroupIcon, "Second", 9,
          {0,  0,  1, 0, 2, 0,                            // header
           16, 16, 0, 0, 1, 0, 32, 0, 2, 0, 0, 0, 2, 0,   // first image, id 2
           32, 32, 0, 0, 1, 0, 32, 0, 4, 0, 0, 0, 3, 0}); // second image, id 3
    EXPECT_EQ(compiled.Inputs(), (std::vector<fs::path>{dir_ / "one.ico", dir_ / "two.ico"}));
}

TEST_F(RescompTest, MalformedIconsAreRejected) {
    // The file is 26 bytes: 22 of header and directory, then 4 of data. The entry's size field is
    // at 6 + 8 = 14 and its offset field at 6 + 12 = 18, which are the positions patched below.
    const Bytes good = IcoFile({{1, 2, 3, 4}});
    const auto patched = [&](std::size_t at, std::uint32_t value) {
        Bytes b = good;
        PutU32(b, at, value);
        return b;
    };
    Bytes cursor = good;
    PutU16(cursor, 2, 2);
    Bytes noImages = good;
    PutU16(noImages, 4, 0);
    Bytes tooManyImages = good;
    PutU16(tooManyImages, 4, 2);
    // A size of 5 ends at 22 + 5 = 27, one past the end. The 0xFFFFFFFF values catch a sum done in
    // 32 bits, where 22 + 0xFFFFFFFF wraps to 21 and would seem to fit.
    const Bytes cases[] = {
        {},
        {0, 0, 1},
        cursor,
        noImages,
        tooManyImages,  // the second entry is cut short
        patched(14, 0), // empty image
        patched(14, 5), // past the end
        patched(14, 0xFFFFFFFF),
        patched(18, 4), // inside the directory
        patched(18, 0xFFFFFFFF),
        Bytes(good.begin(), good.end() - 1),
    };
    // Shows that the unpatched file parses, so each rejection below is due to its patch.
    ASSERT_NO_THROW(rescomp::IconFile::Parse(good));
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THROW(rescomp::IconFile::Parse(cases[i]), rescomp::RescompError) << i;

    Write("bad.ico", cursor);
    const std::string message = ErrorOf([&] { Compile("\nIcon ICON 0 bad.ico\n"); });
    EXPECT_EQ(message.rfind("res.list:2: " + (dir_ / "bad.ico").string() + ": malformed", 0), 0u)
        << message;
}

TEST_F(RescompTest, ResourcesListedTwiceAreRejected) {
    Write("a.bin", {1});
    Write("one.ico", IcoFile({{1}}));
    // Names and types ignore case, so both lines mean the same resource.
    EXPECT_NE(ErrorOf([&] { Compile("A RCDATA 0 a.bin\na rcdata 0 a.bin\n"); }), "");
    // Type 3 is the icon image type. The first line thus claims image 1 in language 0, the same
    // key that the icon's first image is given.
    EXPECT_NE(ErrorOf([&] { Compile("1 3 0 a.bin\nI ICON 0 one.ico\n"); }), "")
        << "an icon image takes id 1";
    EXPECT_EQ(ErrorOf([&] { Compile("A RCDATA 0 a.bin\nA RCDATA 1 a.bin\nA 11 0 a.bin\n"); }), "")
        << "another language or type is another resource";
}

TEST_F(RescompTest, TheProgramsOwnManifestGivesTheRequestsAndNoneMayBeMalformed) {
    const std::string styles = "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\"><dependency>"
                               "<dependentAssembly><assemblyIdentity name=\"Microsoft.Windows."
                               "Common-Controls\" version=\"6.0.0.0\"/></dependentAssembly>"
                               "</dependency></assembly>";
    const std::string plain = "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\"/>";
    Write("styles.manifest", Bytes(styles.begin(), styles.end()));
    Write("plain.manifest", Bytes(plain.begin(), plain.end()));
    // Dropping the last three characters leaves the xmlns value without its closing quote.
    Write("broken.manifest", Bytes(plain.begin(), plain.end() - 3));
    struct Case {
        const char* List;
        bool Styles;
    };
    // The manifest with id 1 decides, wherever it stands in the list, and the first one wins if
    // several languages have it. Type 24 is MANIFEST written as a number. Without an id 1 manifest
    // the answer is false.
    const Case cases[] = {
        {"1 MANIFEST 0 styles.manifest\n", true},
        {"1 MANIFEST 0 plain.manifest\n1 MANIFEST 9 styles.manifest\n", false},
        {"2 MANIFEST 0 styles.manifest\n", false},
        {"2 24 0 styles.manifest\n1 MANIFEST 0 plain.manifest\n", false},
        {"2 MANIFEST 0 plain.manifest\n1 24 0 styles.manifest\n", true},
        {"", false},
    };
    for (const Case& c : cases) {
        const auto compiled = Compile(c.List);
        EXPECT_EQ(compiled.Manifest().VisualStyles, c.Styles) << c.List;
        // Follows the setting into the generated source as well, since that text is what a program
        // gets to compile.
        const std::string source =
            rescomp::WriteSource(compiled.Resources(), compiled.Manifest(), "Table");
        EXPECT_NE(source.find(c.Styles ? ".VisualStyles = true" : ".VisualStyles = false"),
                  std::string::npos)
            << c.List;
    }
    // Id 5 is not the program's own manifest, yet it is still checked for being well-formed.
    const std::string message =
        ErrorOf([&] { Compile("1 MANIFEST 0 plain.manifest\n5 MANIFEST 0 broken.manifest\n"); });
    EXPECT_EQ(message.rfind("res.list:2: " + (dir_ / "broken.manifest").string() +
                                ": the manifest is not well-formed XML: line 1, column ",
                            0),
              0u)
        << message;
}

TEST(SourceWriterTest, FunctionNamesAreIdentifiersButNoKeywordsAndMayBeQualified) {
    struct Case {
        const char* Name;
        bool Valid;
    };
    // Each part between the :: marks is checked separately. Keywords match as whole words and by
    // case, so Int and int_ pass, while "and" fails as an alternative operator spelling. The words
    // final and override are special in certain places only and remain valid names.
    const Case cases[] = {{"EmbeddedResources", true},
                          {"app::res::Table_2", true},
                          {"", false},
                          {"2Table", false},
                          {"a::", false},
                          {"::a", false},
                          {"a:b", false},
                          {"a b", false},
                          {"int", false},
                          {"app::class", false},
                          {"and::Table", false},
                          {"co_await", false},
                          {"Int", true},
                          {"int_", true},
                          {"final::override", true}};
    for (const Case& c : cases)
        EXPECT_EQ(rescomp::IsQualifiedIdentifier(c.Name), c.Valid) << c.Name;
}

} // namespace
