/*
 * Compares the resources compiled into the test program with the files they were made from, read
 * again from the source tree at run time. Resource fetches bytes from the embedded table and
 * SourceFile fetches them from disk, so most checks are a plain comparison of two byte vectors.
 */
#include "EmbeddedTestResources.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

using restest::EmbeddedTestResources;

// A file that can't be opened gives an empty vector, not an error.
std::vector<std::uint8_t> SourceFile(const std::string& relative) {
    std::ifstream in(std::string(GLYPHSTRIP_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A resource that isn't found also comes back empty, so a comparison with non-empty bytes fails
// instead of reading through an empty result.
std::vector<std::uint8_t> Resource(const vcl::ResourceId& type, const vcl::ResourceId& name) {
    const auto data = EmbeddedTestResources().FindResource(type, name);
    if (!data)
        return {};
    return {data->begin(), data->end()};
}

TEST(EmbeddedResourcesTest, IconIsSplitIntoItsImageAndAGroup) {
    const std::vector<std::uint8_t> group = Resource(vcl::RT_GROUP_ICON, "MainIcon");
    // Header (reserved, type 1, one entry), then 32 x 32, no palette, 1 plane, 32 bits,
    // 4,264 bytes, icon id 1.
    const std::vector<std::uint8_t> expected = {0, 0, 1,  0, 1,    0,    32, 32, 0, 0,
                                                1, 0, 32, 0, 0xA8, 0x10, 0,  0,  1, 0};
    EXPECT_EQ(group, expected);

    const std::vector<std::uint8_t> file = SourceFile("app/MainIcon.ico");
    // An .ico file with one image starts with a 6-byte header and a 16-byte entry, 22 in all. The
    // image is a 40-byte header, 32 x 32 x 4 = 4,096 bytes of colour and 32 mask rows of 4 bytes:
    // 4,264. The check must precede the copy from offset 22.
    ASSERT_EQ(file.size(), 22u + 4264u);
    const std::vector<std::uint8_t> image(file.begin() + 22, file.end());
    EXPECT_EQ(Resource(vcl::RT_ICON, std::uint16_t(1)), image);
}

TEST(EmbeddedResourcesTest, EveryListedFileIsStoredWithItsKeys) {
    EXPECT_EQ(Resource(vcl::RT_MANIFEST, std::uint16_t(1)), SourceFile("app/glyphstrip.manifest"));
    EXPECT_TRUE(EmbeddedTestResources().Manifest().VisualStyles)
        << "the program's manifest, read when the resources were compiled";
    const std::string blob = "made in the build tree\n";
    const std::vector<std::uint8_t> blobBytes(blob.begin(), blob.end());
    EXPECT_EQ(Resource(vcl::RT_RCDATA, "TFORM1"), blobBytes);
    EXPECT_EQ(Resource("TEXT", "notes"), blobBytes);

    std::vector<std::uint16_t> languages;
    for (const vcl::ResourceEntry& e : EmbeddedTestResources().Entries())
        languages.push_back(e.Language);
    const std::vector<std::uint16_t> expected = {1028, 1028, 1028, 1028, 0x0409};
    EXPECT_EQ(languages, expected); // icon image, icon group, manifest, form, notes
}

} // namespace
