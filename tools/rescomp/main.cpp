/*
 * Command-line entry of the tool: parses the arguments, reads the list, compiles the resources it
 * names and writes the generated source. Everything is read and checked before the first output is
 * replaced, so bad input leaves the old files alone. The optional depfile comes last, built from
 * the same set of inputs. Wrong arguments exit with 2, a failed run with 1, and success or a
 * request for help with 0.
 */
#include "RescompError.h"
#include "ResourceCompiler.h"
#include "ResourceList.h"
#include "SourceWriter.h"
#include "base/ReplaceFile.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage = R"(Usage: glyphstrip_rescomp [options] LIST OUTPUT

Writes OUTPUT, a C++ source that embeds the resources named in LIST and defines
    const vcl::ResourceTable& <function>();
returning the table of them. OUTPUT is replaced whole or left as it was, and may
not be one of the inputs.

Options:
  --function NAME   the function to define: a C++ identifier that is no keyword,
                    optionally namespace-qualified (default: EmbeddedResources)
  --base DIR        the folder relative paths in LIST are taken from
                    (default: the folder of LIST)
  --depfile FILE    also write a make-style file listing every input of OUTPUT
  --help            show this text

LIST holds one resource a line:
    NAME TYPE LANGUAGE PATH
  NAME      a number from 1 to 65535, or a word (compared without regard to case)
  TYPE      RCDATA (10), MANIFEST (24), ICON, a number from 1 to 65535, or a word
  LANGUAGE  a language id, in decimal or as 0x hexadecimal (1028 = 0x0404)
  PATH      the rest of the line; the file whose bytes are the resource
Blank lines and lines starting with # are skipped, and so is a UTF-8 byte-order
mark at the start of LIST.

An ICON line reads an .ico file and stores each of its images as an RT_ICON (3)
resource, numbered 1, 2, ... across the list, and their directory as an
RT_GROUP_ICON (14) resource named NAME.

A MANIFEST must be well-formed XML, or nothing is written. The table also says
what the first manifest named 1, the program's own, asks: visual styles when it
depends on the common controls at version 6 or later.

Example:
    TFORM1    RCDATA   1028 /path/to/build/Unit1.bin
    MAINICON  ICON     1028 MainIcon.ico
    1         MANIFEST 1028 glyphstrip.manifest
)";

// The paths are kept as given on the command line. An unset Base means the folder of List, and an
// unset Depfile means that none is written.
struct Options {
    std::string Function = "EmbeddedResources";
    std::optional<std::filesystem::path> Base;
    std::optional<std::filesystem::path> Depfile;
    std::filesystem::path List;
    std::filesystem::path Output;
};

// Arguments that make no run; the message says what is wrong with them.
class ArgumentError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The options, or nothing when the help was asked for. Throws ArgumentError.
std::optional<Options> ParseArguments(const std::vector<std::string>& args) {
    Options options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option in last place has no value, fails its own branch and ends in the "unknown
        // option" error, whose message covers both cases.
        const bool hasValue = i + 1 < args.size();
        // Takes effect as soon as it is reached, before the positional arguments are counted; a
        // bad option earlier on the line still throws first.
        if (arg == "--help") {
            return std::nullopt;
        } else if (arg == "--function" && hasValue) {
            // The next argument is taken whatever it looks like, so "--base --help" names a folder
            // "--help". When an option is repeated, the last value wins.
            options.Function = args[++i];
        } else if (arg == "--base" && hasValue) {
            options.Base = args[++i];
        } else if (arg == "--depfile" && hasValue) {
            options.Depfile = args[++i];
        } else if (arg.starts_with("--")) {
            // Only a double dash marks an option; "-x" counts as a positional argument.
            throw ArgumentError("unknown option " + arg + " or no value after it");
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2)
        throw ArgumentError("expected LIST and OUTPUT");
    // The name is written into C++ source as it is.
    if (!rescomp::IsQualifiedIdentifier(options.Function))
        throw ArgumentError("--function " + options.Function +
                            ": expected a C++ identifier that is no keyword, optionally "
                            "qualified with namespaces");
    options.List = positional[0];
    options.Output = positional[1];
    return options;
}

// An output that is also an input would be lost when the run replaces it; names may differ
// for the same file (links, "..", another mount), so files are compared, not paths.
void RefuseInputAsOutput(const std::filesystem::path& output,
                         const std::vector<std::filesystem::path>& inputs) {
    for (const auto& input : inputs) {
        // The overload with an error code returns false instead of throwing when the files cannot
        // be compared. An output that does not exist yet therefore passes, as it must on a first
        // run.
        std::error_code unused;
        if (std::filesystem::equivalent(output, input, unused))
            throw rescomp::RescompError(output.string() + ": is also an input (" + input.string() +
                                        "); it is left as it is");
    }
}

// Make's escaping of a path in a rule.
std::string DepfilePath(const std::filesystem::path& path) {
    std::string out;
    // Absolute paths keep the rule valid whatever folder make runs in.
    for (const char c : std::filesystem::absolute(path).string()) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

std::string Depfile(const Options& options, const std::vector<std::filesystem::path>& inputs) {
    // LIST is added here because the compiler's inputs hold only the files that the list names.
    std::string rule = DepfilePath(options.Output) + ": " + DepfilePath(options.List);
    // A backslash before the newline continues the rule, which puts each input on a line of its
    // own.
    for (const auto& input : inputs)
        rule += " \\\n  " + DepfilePath(input);
    return rule + "\n";
}

void Run(const Options& options) {
    // Made absolute before taking the parent, since the parent of a bare "app.list" is an empty
    // path and not the current folder.
    const std::filesystem::path base =
        options.Base.value_or(std::filesystem::absolute(options.List).parent_path());
    // An absolute base makes the entry paths absolute too, including those given relative in LIST.
    const auto list = rescomp::ResourceList::Read(options.List, std::filesystem::absolute(base));
    const auto compiled = rescomp::ResourceCompiler::Compile(list);
    std::vector<std::filesystem::path> inputs = compiled.Inputs();
    inputs.push_back(options.List);
    // The check has to wait until the list has been compiled, because only then are all the inputs
    // known, and has to precede both replacements. LIST itself is among the inputs it protects.
    RefuseInputAsOutput(options.Output, inputs);
    if (options.Depfile)
        RefuseInputAsOutput(*options.Depfile, inputs);
    // The source is generated completely in memory before the replacement starts.
    base::ReplaceFile(options.Output, rescomp::WriteSource(compiled.Resources(),
                                                           compiled.Manifest(), options.Function));
    // Written after the output, so a failure to replace the output leaves the old depfile in
    // place.
    if (options.Depfile)
        base::ReplaceFile(*options.Depfile, Depfile(options, compiled.Inputs()));
}

} // namespace

int main(int argc, char** argv) {
    std::optional<Options> options;
    try {
        // Skips the program name in argv[0].
        options = ParseArguments(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ArgumentError& e) {
        std::cerr << "glyphstrip_rescomp: " << e.what() << "; see --help\n";
        return 2;
    }
    // No options without an exception means help was asked for, so the text goes to standard
    // output and counts as success.
    if (!options) {
        std::cout << Usage;
        return 0;
    }
    try {
        // Errors in the list, the resources or the file system arrive here as exceptions and are
        // reported as one message on standard error.
        Run(*options);
    } catch (const std::exception& e) {
        std::cerr << "glyphstrip_rescomp: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
