/*
 * Generates C++ source text for a set of resources. The bytes of each non-empty resource go into a
 * numbered array in an unnamed namespace, and the table function then lists all the resources,
 * referring to the arrays by the same numbers. Keys are written as expressions, with words escaped
 * into string literals. The function name is inserted verbatim, so it has to pass
 * IsQualifiedIdentifier before WriteSource is called.
 */
#include "SourceWriter.h"

#include <cstdio>
#include <sstream>
#include <utility>

namespace rescomp {
namespace {

constexpr std::size_t BytesPerLine = 16;

// The words of C++20 that cannot name a function or a namespace, alternative tokens included,
// each between spaces.
constexpr std::string_view Keywords =
    " alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t "
    "char16_t char32_t class compl concept const consteval constexpr constinit const_cast "
    "continue co_await co_return co_yield decltype default delete do double dynamic_cast "
    "else enum explicit export extern false float for friend goto if inline int long mutable "
    "namespace new noexcept not not_eq nullptr operator or or_eq private protected public "
    "register reinterpret_cast requires return short signed sizeof static static_assert "
    "static_cast struct switch template this thread_local throw true try typedef typeid "
    "typename union unsigned using virtual void volatile wchar_t while xor xor_eq ";

bool IsKeyword(std::string_view s) {
    // The surrounding spaces force a whole-word match: "co" is not found although "compl" begins
    // with it. The word must contain no space itself, which the identifier test run beforehand
    // ensures.
    return Keywords.find(" " + std::string(s) + " ") != std::string_view::npos;
}

bool IsIdentifier(std::string_view s) {
    // Plain ASCII ranges, so the result does not depend on the locale.
    const auto letter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (s.empty() || !letter(s[0]))
        return false;
    for (const char c : s) {
        if (!letter(c) && !digit(c))
            return false;
    }
    return true;
}

// A string literal of `s`; octal escapes for anything that is not plain printable text.
std::string Literal(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        // Where char is signed, a byte such as 0xC3 would be negative and print as far more than
        // three octal digits.
        const auto u = static_cast<unsigned char>(c);
        // The question mark is escaped too, so the output never contains a trigraph.
        if (u >= 0x20 && u < 0x7F && c != '"' && c != '\\' && c != '?') {
            out += c;
        } else {
            // Room for the backslash, three digits and the terminator; the largest byte gives
            // \377. An octal escape ends after three digits, so a newline followed by "1" becomes
            // \0121 and still reads as two characters, where a hexadecimal escape would swallow
            // the digit.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", u);
            out += escape;
        }
    }
    return out + "\"";
}

std::string KeyExpression(const ResourceKey& key) {
    // The cast is part of the generated text and gives the literal the exact 16-bit type.
    if (const auto* id = std::get_if<std::uint16_t>(&key))
        return "vcl::ResourceId(std::uint16_t(" + std::to_string(*id) + "))";
    return "vcl::ResourceId(" + Literal(std::get<std::string>(key)) + ")";
}

void WriteArray(std::ostream& out, std::size_t index, const std::vector<std::uint8_t>& data) {
    out << "const std::uint8_t resource" << index << "[] = {";
    for (std::size_t i = 0; i < data.size(); ++i) {
        // Starts an indented row at bytes 0, 16, 32 and so on; the others follow after a space.
        out << (i % BytesPerLine == 0 ? "\n    " : " ");
        char hex[8];
        // "0xff," and its terminator take six of the eight characters. The comma after the last
        // byte is valid in an initializer list.
        std::snprintf(hex, sizeof hex, "0x%02x,", data[i]);
        out << hex;
    }
    out << "\n};\n";
}

void WriteEntry(std::ostream& out, std::size_t index, const Resource& r) {
    out << "        {" << KeyExpression(r.Type) << ", " << KeyExpression(r.Name) << ", "
        << r.Language << ", ";
    // WriteSource emits no array for empty data, so naming one here would not compile.
    if (r.Data.empty())
        out << "{}";
    else
        out << "resource" << index;
    out << "},\n";
}

// Splits "a::b::F" into its namespace "a::b" and the name "F".
std::pair<std::string_view, std::string_view> SplitQualified(std::string_view function) {
    // Searching from the end keeps nested namespaces together: "app::ui::Table" gives "app::ui"
    // and "Table".
    const auto colons = function.rfind("::");
    if (colons == std::string_view::npos)
        return {{}, function};
    return {function.substr(0, colons), function.substr(colons + 2)};
}

} // namespace

bool IsQualifiedIdentifier(std::string_view function) {
    while (true) {
        const auto colons = function.find("::");
        // Each round checks the part before the next "::", or the whole remainder when there is
        // none. Empty parts fail as identifiers, so "::F", "a::" and "a::::b" are all refused.
        const std::string_view part = function.substr(0, colons);
        if (!IsIdentifier(part) || IsKeyword(part))
            return false;
        if (colons == std::string_view::npos)
            return true;
        function.remove_prefix(colons + 2);
    }
}

std::string WriteSource(const std::vector<Resource>& resources, const ManifestRequests& manifest,
                        std::string_view function) {
    const auto [space, name] = SplitQualified(function);
    std::ostringstream out;
    out << "// Written by glyphstrip_rescomp from a resource list; edit the list instead.\n"
        << "#include \"vcl/resources/ResourceTable.h\"\n\n#include <cstdint>\n#include "
           "<vector>\n\nnamespace {\n\n";
    // The index is the position in `resources`, not a count of arrays, so WriteEntry can rebuild
    // the name. If the second of three resources is empty, only resource0 and resource2 exist.
    for (std::size_t i = 0; i < resources.size(); ++i) {
        if (!resources[i].Data.empty())
            WriteArray(out, i, resources[i].Data);
    }
    out << "\n} // namespace\n\n";
    // An unqualified name leaves the function in the global namespace. The same condition must
    // guard the closing brace at the end.
    if (!space.empty())
        out << "namespace " << space << " {\n\n";
    // The generated table is a local static, so it is built on the first call and every later call
    // returns the same object.
    out << "const vcl::ResourceTable& " << name << "() {\n"
        << "    static const vcl::ResourceTable table(std::vector<vcl::ResourceEntry>{\n";
    for (std::size_t i = 0; i < resources.size(); ++i)
        WriteEntry(out, i, resources[i]);
    // The generated code uses a designated initializer, so it needs C++20.
    out << "    }, vcl::ManifestRequests{.VisualStyles = "
        << (manifest.VisualStyles ? "true" : "false") << "});\n    return table;\n}\n";
    if (!space.empty())
        out << "\n} // namespace " << space << "\n";
    return out.str();
}

} // namespace rescomp
