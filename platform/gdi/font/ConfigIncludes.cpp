/*
 * Scans the text of a fontconfig file for the paths it names, using plain string searches rather
 * than an XML parser. Comments are stripped first, then each wanted element's opening tag and
 * cleaned content go to a callback. Includes are expanded into every place they could lie, while
 * folders are kept as written and only when they depend on the working directory. PathsNamedIn
 * reads the file once and merges both results. Nothing here checks that a named path exists, and
 * the environment is read afresh on each call.
 */
#include "gdi/font/ConfigIncludes.h"

#include "base/ReadSmallFile.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>

#ifndef GLYPHSTRIP_FONTCONFIG_CONFDIR
#error "GLYPHSTRIP_FONTCONFIG_CONFDIR names fontconfig's configuration directory"
#endif

namespace gdi {

namespace {

// An unset variable and an empty one look the same to the callers, which treat both as not
// configured.
std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string WithoutComments(std::string_view text) {
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find("<!--", at);
        // With no further comment the count stays npos, which substr takes as the rest of the
        // text.
        kept.append(text.substr(at, open == std::string_view::npos ? open : open - at));
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find("-->", open + 4);
        // An unclosed comment swallows everything after it, so the loop ends and only the text
        // before it is kept.
        at = close == std::string_view::npos ? text.size() : close + 3;
    }
    return kept;
}

// Works in a single pass over the input, so replaced text is not read again: "&amp;lt;" becomes
// "&lt;" and not "<".
std::string Unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> Entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, character] : Entities)
            if (text.substr(i, entity.size()) == entity) {
                plain += character;
                // One less than the entity's length, because the loop's own increment steps over
                // the last character.
                i += entity.size() - 1;
                replaced = true;
                break;
            }
        if (!replaced)
            plain += text[i];
    }
    return plain;
}

std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

// Either quote style counts, and the closing quote is part of the match, so a longer value that
// starts the same does not pass.
bool HasAttribute(std::string_view tag, std::string_view name, std::string_view value) {
    for (const char quote : {'"', '\''}) {
        const std::string wanted = std::string(name) + "=" + quote + std::string(value) + quote;
        if (tag.find(wanted) != std::string_view::npos)
            return true;
    }
    return false;
}

std::string XdgConfigHome() {
    const std::string configured = Variable("XDG_CONFIG_HOME");
    if (!configured.empty())
        return configured;
    const std::string home = Variable("HOME");
    return home.empty() ? std::string() : home + "/.config";
}

// Where fontconfig may look for `name`, before the system root is put in front.
std::vector<std::string> Candidates(const std::string& configFile, std::string_view tag,
                                    const std::string& name) {
    // The prefix is tested before the name's first character, so a prefixed name goes under the
    // XDG folder whatever it starts with. With neither XDG_CONFIG_HOME nor HOME set there is no
    // candidate at all.
    if (HasAttribute(tag, "prefix", "xdg")) {
        const std::string home = XdgConfigHome();
        return home.empty() ? std::vector<std::string>{} : std::vector{home + "/" + name};
    }
    // Reading the first character relies on the name being non-empty, which ForEachElement ensures
    // by dropping elements without content.
    if (name[0] == '/')
        return {name};
    if (name[0] == '~') {
        const std::string home = Variable("HOME");
        // Only the "~" is cut off, so with HOME at /home/u the name "~/fonts.conf" becomes
        // "/home/u/fonts.conf".
        return home.empty() ? std::vector<std::string>{} : std::vector{home + name.substr(1)};
    }
    // For a file /etc/fonts/fonts.conf including "conf.d", the first place gives
    // "/etc/fonts/conf.d"; the FONTCONFIG_PATH entries and the built-in directory follow.
    std::vector<std::string> places{std::filesystem::path(configFile).parent_path().string()};
    std::istringstream searched(Variable("FONTCONFIG_PATH"));
    for (std::string place; std::getline(searched, place, ':');)
        if (!place.empty())
            places.push_back(place);
    places.emplace_back(GLYPHSTRIP_FONTCONFIG_CONFDIR);
    for (std::string& place : places)
        place += "/" + name;
    return places;
}

// Calls `take` with the opening tag and the trimmed, unescaped content of each `element` in
// `plain` (a configuration without comments) that has content.
void ForEachElement(std::string_view plain, std::string_view element,
                    const std::function<void(std::string_view, const std::string&)>& take) {
    const std::string open = "<" + std::string(element);
    const std::string close = "</" + std::string(element) + ">";
    for (std::size_t at = plain.find(open); at != std::string_view::npos;
         at = plain.find(open, at + 1)) {
        const std::size_t tagEnd = plain.find('>', at);
        // When tagEnd is npos this search also yields npos, so the check below covers both. No
        // later element could be closed either, hence the return instead of a continue.
        const std::size_t end = plain.find(close, tagEnd);
        if (tagEnd == std::string_view::npos || end == std::string_view::npos)
            return;
        // In range because a '>' was found after `at` and the searched name holds none, so at
        // least one character follows the name.
        const char after = plain[at + open.size()];
        if (after != '>' && after != ' ' && after != '\t' && after != '\r' && after != '\n')
            continue; // another element whose name starts the same
        const std::string name = Trimmed(Unescaped(plain.substr(tagEnd + 1, end - tagEnd - 1)));
        if (!name.empty())
            take(plain.substr(at, tagEnd - at), name);
    }
}

// Whether fontconfig puts the working directory before the folder `name` of `tag`: a relative
// name without a prefix or with "default" or "cwd".
bool FromWorkingDirectory(std::string_view tag, const std::string& name) {
    // A leading "~" is resolved through HOME, so such a name does not move with the working
    // directory.
    if (name[0] == '/' || name[0] == '~')
        return false;
    return tag.find("prefix=") == std::string_view::npos || HasAttribute(tag, "prefix", "cwd") ||
           HasAttribute(tag, "prefix", "default");
}

} // namespace

std::vector<std::string> IncludedPaths(const std::string& configFile, std::string_view text) {
    const std::string plain = WithoutComments(text);
    const std::string root = Variable("FONTCONFIG_SYSROOT");
    std::vector<std::string> paths;
    ForEachElement(plain, "include", [&](std::string_view tag, const std::string& name) {
        for (const std::string& candidate : Candidates(configFile, tag, name)) {
            // Both forms are listed: the candidate as it stands and, with a system root set, the
            // same path under that root.
            paths.push_back(candidate);
            if (!root.empty())
                paths.push_back(root + candidate);
        }
    });
    return paths;
}

WorkingDirectoryFolders FoldersFromWorkingDirectory(std::string_view text) {
    const std::string plain = WithoutComments(text);
    WorkingDirectoryFolders folders;
    const auto collect = [&plain](std::string_view element, std::vector<std::string>& into) {
        ForEachElement(plain, element, [&into](std::string_view tag, const std::string& name) {
            if (FromWorkingDirectory(tag, name))
                into.push_back(name);
        });
    };
    // Both kinds go to the same list, <dir> folders first; searching for "<dir" cannot hit
    // "<remap-dir", since the bracket must come right before the name.
    collect("dir", folders.Fonts);
    collect("remap-dir", folders.Fonts);
    collect("cachedir", folders.Caches);
    return folders;
}

NamedPaths PathsNamedIn(const std::string& configFile) {
    // Through a link, as fontconfig reads it: conf.d's files are links into conf.avail.
    const std::optional<std::string> text =
        base::ReadFileContent(configFile, MaxConfigFileSize, base::SymbolicLinks::Follow).Bytes;
    if (!text)
        return {};
    NamedPaths named{IncludedPaths(configFile, *text), {}};
    WorkingDirectoryFolders folders = FoldersFromWorkingDirectory(*text);
    // Cache folders are copied into Paths before the list itself is moved into Caches; the other
    // order would leave them out of Paths.
    named.Paths.insert(named.Paths.end(), folders.Fonts.begin(), folders.Fonts.end());
    named.Paths.insert(named.Paths.end(), folders.Caches.begin(), folders.Caches.end());
    named.Caches = std::move(folders.Caches);
    return named;
}

} // namespace gdi
