/*
 * Tests lookup in a resource table by type and name, and the process-wide table that a program
 * installs. The sample entries hold one distinct byte each, so the byte found tells which entry
 * was chosen.
 */
#include "vcl/resources/ResourceTable.h"

#include "vcl/resources/ModuleResources.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using vcl::ResourceId;

const std::uint8_t formChinese[] = {1};
const std::uint8_t formEnglish[] = {2};
const std::uint8_t iconById[] = {3};
const std::uint8_t iconByName[] = {4};
const std::uint8_t custom[] = {5};

// Order matters: TFORM1 is there in two languages, and a lookup without a language is expected to
// give the first, 1028. The two icons differ only in whether their name is the number 1 or the
// string "1".
vcl::ResourceTable SampleTable() {
    return vcl::ResourceTable({
        {vcl::RT_RCDATA, "TFORM1", 1028, formChinese},
        {vcl::RT_RCDATA, "TFORM1", 1033, formEnglish},
        {vcl::RT_ICON, std::uint16_t(1), 1028, iconById},
        {vcl::RT_ICON, "1", 1028, iconByName},
        {"Custom", std::uint16_t(7), 0, custom},
    });
}

int FirstByte(const vcl::ResourceTable& table, const ResourceId& type, const ResourceId& name) {
    const auto data = table.FindResource(type, name);
    // -1 cannot be mistaken for data, since a byte reads as 0 to 255. Calling front() needs a
    // non-empty entry, which the samples all are.
    return data ? int(data->front()) : -1;
}

TEST(ResourceTableTest, FindsByTypeAndNameInAnyLanguage) {
    struct Case {
        ResourceId Type;
        ResourceId Name;
        int Expected; // -1: not found
    };
    const Case cases[] = {
        {vcl::RT_RCDATA, "TFORM1", 1}, // the first of two languages
        {vcl::RT_RCDATA, "tForm1", 1}, // names ignore ASCII case
        {vcl::RT_ICON, std::uint16_t(1), 3},
        {vcl::RT_ICON, "1", 4},          // a string is never an integer id
        {"CUSTOM", std::uint16_t(7), 5}, // string types ignore case too
        {vcl::RT_ICON, "TFORM1", -1},    // right name, wrong type
        {vcl::RT_RCDATA, "TFORM2", -1},
        {std::uint16_t(7), "Custom", -1},
    };
    const vcl::ResourceTable table = SampleTable();
    for (const Case& c : cases)
        EXPECT_EQ(FirstByte(table, c.Type, c.Name), c.Expected)
            << c.Type.ToString() << " " << c.Name.ToString();
}

TEST(ResourceTableTest, IdsPrintInTheClassicNotation) {
    EXPECT_EQ(ResourceId(std::uint16_t(24)).ToString(), "#24");
    EXPECT_EQ(ResourceId("MainIcon").ToString(), "MainIcon");
}

TEST(ResourceTableTest, ModuleResourcesAreEmptyUntilInstalled) {
    EXPECT_TRUE(vcl::ModuleResources().Entries().empty());
    const vcl::ResourceTable table = SampleTable();
    // The installed table is shared state and this one is a local, so it has to be uninstalled
    // before the test returns. The checks use EXPECT because a failing ASSERT would leave the test
    // before the reset below.
    vcl::SetModuleResources(&table);
    EXPECT_EQ(FirstByte(vcl::ModuleResources(), vcl::RT_RCDATA, "TFORM1"), 1);
    vcl::SetModuleResources(nullptr);
    EXPECT_TRUE(vcl::ModuleResources().Entries().empty());
}

} // namespace
