/*
 * Checks when a manifest's XML counts as asking for Windows visual styles, which means version 6
 * or later of the common controls. Small builders assemble the text from a root name, a namespace
 * and a dependency, so a case can spoil one part and leave the others intact. A table pairs such
 * texts with the expected answer, and a separate test feeds in the manifest found among the
 * embedded test resources.
 */
#include "vcl/resources/Manifest.h"

#include "EmbeddedTestResources.h"

#include <gtest/gtest.h>
#include <string>

namespace {

bool Requests(const std::string& xml) {
    return vcl::ManifestRequestsVisualStyles(
        {reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()});
}

// The root name goes into both the opening and the closing tag, so a wrong root is still
// well-formed XML and fails on its name alone. An empty rootNamespace gives an empty xmlns, which
// in XML means no namespace.
std::string Manifest(const std::string& root, const std::string& rootNamespace,
                     const std::string& dependency) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<" + root + " xmlns=\"" +
           rootNamespace + "\" manifestVersion=\"1.0\">\n" + dependency + "</" + root + ">\n";
}

std::string Dependency(const std::string& name, const std::string& version) {
    return "<dependency><dependentAssembly><assemblyIdentity type=\"win32\" name=\"" + name +
           "\" version=\"" + version +
           "\" processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>"
           "</dependentAssembly></dependency>\n";
}

const std::string Namespace = "urn:schemas-microsoft-com:asm.v1";
const std::string Controls = "Microsoft.Windows.Common-Controls";

TEST(ManifestRequestsVisualStylesTest, TheProgramManifestAsksForThem) {
    const auto xml =
        restest::EmbeddedTestResources().FindResource(vcl::RT_MANIFEST, std::uint16_t(1));
    // Must stop the test here, because the next line dereferences the result.
    ASSERT_TRUE(xml);
    EXPECT_TRUE(vcl::ManifestRequestsVisualStyles(*xml));
}

TEST(ManifestRequestsVisualStylesTest, OnlyAWellFormedRequestForVersionSixCounts) {
    const std::string good = Manifest("assembly", Namespace, Dependency(Controls, "6.0.0.0"));
    struct Case {
        const char* What;
        std::string Xml;
        bool Expected;
    };
    const Case cases[] = {
        {"version 6", good, true},
        {"a later version", Manifest("assembly", Namespace, Dependency(Controls, "10.1.0.0")),
         true},
        {"version 5.82", Manifest("assembly", Namespace, Dependency(Controls, "5.82.0.0")), false},
        {"a version without digits", Manifest("assembly", Namespace, Dependency(Controls, "x.0")),
         false},
        {"no version", Manifest("assembly", Namespace, Dependency(Controls, "")), false},
        {"another assembly",
         Manifest("assembly", Namespace, Dependency("Other.Library", "6.0.0.0")), false},
        {"no dependency", Manifest("assembly", Namespace, ""), false},
        {"wrong root", Manifest("manifest", Namespace, Dependency(Controls, "6.0.0.0")), false},
        {"wrong namespace",
         Manifest("assembly", "urn:schemas-microsoft-com:asm.v3", Dependency(Controls, "6.0.0.0")),
         false},
        {"no namespace", Manifest("assembly", "", Dependency(Controls, "6.0.0.0")), false},
        {"identity outside a dependency",
         Manifest("assembly", Namespace,
                  "<assemblyIdentity name=\"" + Controls + "\" version=\"6.0.0.0\"/>"),
         false},
        {"cut short", good.substr(0, good.size() - 6), false},
        {"unclosed element",
         Manifest("assembly", Namespace, "<dependency>" + Dependency(Controls, "6.0.0.0")), false},
        {"text after the root", good + "<assembly/>", false},
        {"empty", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Requests(c.Xml), c.Expected) << c.What;
}

} // namespace
