/*
 * Finds out whether a manifest depends on the themed common controls. ReadManifest passes the
 * whole document to expat in one call; expat calls back ManifestScan's Start and End, which keep a
 * stack of the open elements and set a flag on a match. The flag is used only after the parse has
 * succeeded, so a malformed document throws even if a match came before the error.
 */
#include "ManifestReader.h"

#include "RescompError.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <expat.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rescomp {
namespace {

// Expat joins an element's namespace and local name with this.
constexpr char NamespaceSeparator = '|';
constexpr std::string_view AssemblyNamespace = "urn:schemas-microsoft-com:asm.v1";
constexpr std::string_view CommonControls = "Microsoft.Windows.Common-Controls";
constexpr unsigned FirstThemedMajorVersion = 6;

// Gives the name as expat reports it in namespace mode, so an element of the same local name in
// another namespace, or in none, does not match.
std::string Qualified(std::string_view localName) {
    return std::string(AssemblyNamespace) + NamespaceSeparator + std::string(localName);
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(a, b, [&](char x, char y) { return lower(x) == lower(y); });
}

// "6.0.0.0" and the like: the part before the first dot, in decimal.
bool MajorVersionAtLeast(std::string_view version, unsigned minimum) {
    // Without a dot, find returns npos and the whole text is taken. The comparison is numeric, so
    // "10.0" passes a minimum of 6.
    const std::string_view major = version.substr(0, version.find('.'));
    unsigned value = 0;
    const auto [end, error] = std::from_chars(major.data(), major.data() + major.size(), value);
    // The number must fill the whole part: "6a.0" stops at the letter and is refused.
    return error == std::errc() && end == major.data() + major.size() && !major.empty() &&
           value >= minimum;
}

// Expat passes names and values alternately, ended by a null pointer. A missing attribute gives an
// empty view, which fails both the name and the version test.
std::string_view Attribute(const char** attributes, std::string_view name) {
    for (; attributes[0]; attributes += 2) {
        if (name == attributes[0])
            return attributes[1];
    }
    return {};
}

// Follows the element path from the root and notes a matching common-controls dependency.
class ManifestScan {
public:
    // Static because expat takes plain function pointers; `self` is the scan registered with
    // XML_SetUserData.
    static void Start(void* self, const char* name, const char** attributes) {
        auto& scan = *static_cast<ManifestScan*>(self);
        scan.path_.emplace_back(name);
        // Comparing the full path keeps out an assemblyIdentity directly under the root. The flag
        // is never cleared, so one match among several dependencies is enough.
        if (scan.path_ == scan.identityPath_ && NamesCommonControls(attributes))
            scan.found_ = true;
    }
    // Expat reports an end for an empty element too, so each pop matches an earlier push.
    static void End(void* self, const char*) { static_cast<ManifestScan*>(self)->path_.pop_back(); }

    bool Found() const { return found_; }

private:
    static bool NamesCommonControls(const char** attributes) {
        return EqualIgnoringAsciiCase(Attribute(attributes, "name"), CommonControls) &&
               MajorVersionAtLeast(Attribute(attributes, "version"), FirstThemedMajorVersion);
    }

    const std::vector<std::string> identityPath_{Qualified("assembly"), Qualified("dependency"),
                                                 Qualified("dependentAssembly"),
                                                 Qualified("assemblyIdentity")};
    std::vector<std::string> path_;
    bool found_ = false;
};

struct ParserDeleter {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

// Where and why expat stopped, as "line 2, column 7: mismatched tag".
std::string ParseError(XML_Parser parser) {
    // Expat counts lines from 1 but columns from 0, hence the + 1.
    return "line " + std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
           std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ": " +
           XML_ErrorString(XML_GetErrorCode(parser));
}

} // namespace

ManifestRequests ReadManifest(std::span<const std::uint8_t> xml) {
    // XML_Parse takes the length as an int.
    if (xml.size() > std::size_t(INT_MAX))
        throw RescompError("the manifest is too large to read");
    const std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(
        XML_ParserCreateNS(nullptr, NamespaceSeparator));
    if (!parser)
        throw RescompError("no memory to read the manifest");
    ManifestScan scan;
    XML_SetUserData(parser.get(), &scan);
    XML_SetElementHandler(parser.get(), &ManifestScan::Start, &ManifestScan::End);
    const auto* text = reinterpret_cast<const char*>(xml.data());
    // XML_TRUE marks this as the last piece, so an unclosed element or empty input is an error
    // instead of a wait for more.
    if (XML_Parse(parser.get(), text, int(xml.size()), XML_TRUE) != XML_STATUS_OK)
        throw RescompError("the manifest is not well-formed XML: " + ParseError(parser.get()));
    return {.VisualStyles = scan.Found()};
}

} // namespace rescomp
