/*
 * Runs the resource compiler's manifest reader over small XML texts and sorts the outcome into
 * three: visual styles requested, not requested, or refused as malformed. Manifest and Dependency
 * assemble the texts from parts, so each case can vary one part, and ReadOf turns the reader's
 * result or its exception into a value the case table can compare.
 */
#include "ManifestReader.h"

#include "RescompError.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace {

enum class Read { Styles, NoStyles, Refused };

// What the resource compiler makes of `xml`, and the message when it refuses it.
std::pair<Read, std::string> ReadOf(const std::string& xml) {
    try {
        const rescomp::ManifestRequests requests =
            rescomp::ReadManifest({reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()});
        return {requests.VisualStyles ? Read::Styles : Read::NoStyles, ""};
    } catch (const rescomp::RescompError& e) {
        return {Read::Refused, e.what()};
    }
}

// The root name is used for both the opening and the closing tag, so a wrong root still gives
// well-formed XML. An empty `rootNamespace` writes xmlns="", which in XML means no namespace.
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

TEST(ManifestReaderTest, OnlyARequestForVersionSixCountsAndMalformedXmlIsRefused) {
    const std::string good = Manifest("assembly", Namespace, Dependency(Controls, "6.0.0.0"));
    struct Case {
        const char* What;
        std::string Xml;
        Read Expected;
    };
    const Case cases[] = {
        {"version 6", good, Read::Styles},
        {"a later version", Manifest("assembly", Namespace, Dependency(Controls, "10.1.0.0")),
         Read::Styles},
        {"version 5.82", Manifest("assembly", Namespace, Dependency(Controls, "5.82.0.0")),
         Read::NoStyles},
        {"a version without digits", Manifest("assembly", Namespace, Dependency(Controls, "x.0")),
         Read::NoStyles},
        {"no version", Manifest("assembly", Namespace, Dependency(Controls, "")), Read::NoStyles},
        {"another assembly",
         Manifest("assembly", Namespace, Dependency("Other.Library", "6.0.0.0")), Read::NoStyles},
        {"no dependency", Manifest("assembly", Namespace, ""), Read::NoStyles},
        {"wrong root", Manifest("manifest", Namespace, Dependency(Controls, "6.0.0.0")),
         Read::NoStyles},
        {"wrong namespace",
         Manifest("assembly", "urn:schemas-microsoft-com:asm.v3", Dependency(Controls, "6.0.0.0")),
         Read::NoStyles},
        {"no namespace", Manifest("assembly", "", Dependency(Controls, "6.0.0.0")), Read::NoStyles},
        {"identity outside a dependency",
         Manifest("assembly", Namespace,
                  "<assemblyIdentity name=\"" + Controls + "\" version=\"6.0.0.0\"/>"),
         Read::NoStyles},
        {"cut short", good.substr(0, good.size() - 6), Read::Refused},
        {"unclosed element",
         Manifest("assembly", Namespace, "<dependency>" + Dependency(Controls, "6.0.0.0")),
         Read::Refused},
        {"text after the root", good + "<assembly/>", Read::Refused},
        {"empty", "", Read::Refused},
    };
    for (const Case& c : cases) {
        const auto [read, message] = ReadOf(c.Xml);
        EXPECT_EQ(read, c.Expected) << c.What;
        if (read == Read::Refused) {
            // A refusal must also say where the text broke, even for empty input.
            EXPECT_NE(message.find("not well-formed XML: line "), std::string::npos) << message;
        }
    }
}

} // namespace
