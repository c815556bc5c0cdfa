#include "gdi/font/ConfigIncludes.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef GLYPHSTRIP_FONTCONFIG_CONFDIR
#error "GLYPHSTRIP_FONTCONFIG_CONFDIR names fontconfig's configuration directory"
#endif

namespace gdi {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string WithoutComments(std::string_view text) {
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find("<!--", at);
        kept.append(text.substr(at, open == std::string_view::npos ? open : open - at));
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find("-->", open + 4);
        at = close == std::string_view::npos ? text.size() : close + 3;
    }
    return kept;
}

std::string Unescaped(std::string_view text) {
    static constexpr std::pair<std::string_view, char> Entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        bool replaced = false;
        for (const auto& [entity, character] : Entities)
            if (text.substr(i, entity.size()) == entity) {
                plain += character;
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
    if (HasAttribute(tag, "prefix", "xdg")) {
        const std::string home = XdgConfigHome();
        return home.empty() ? std::vector<std::string>{} : std::vector{home + "/" + name};
    }
    if (name[0] == '/')
        return {name};
    if (name[0] == '~') {
        const std::string home = Variable("HOME");
        return home.empty() ? std::vector<std::string>{} : std::vector{home + name.substr(1)};
    }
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

} // namespace

std::vector<std::string> IncludedPaths(const std::string& configFile, std::string_view text) {
    const std::string plain = WithoutComments(text);
    const std::string root = Variable("FONTCONFIG_SYSROOT");
    std::vector<std::string> paths;
    for (std::size_t at = plain.find("<include"); at != std::string::npos;
         at = plain.find("<include", at + 1)) {
        const std::size_t tagEnd = plain.find('>', at);
        const std::size_t close = plain.find("</include>", tagEnd);
        if (tagEnd == std::string::npos || close == std::string::npos)
            break;
        const std::string_view tag = std::string_view(plain).substr(at, tagEnd - at);
        const std::string name =
            Trimmed(Unescaped(std::string_view(plain).substr(tagEnd + 1, close - tagEnd - 1)));
        if (name.empty())
            continue;
        for (const std::string& candidate : Candidates(configFile, tag, name)) {
            paths.push_back(candidate);
            if (!root.empty())
                paths.push_back(root + candidate);
        }
    }
    return paths;
}

std::vector<std::string> IncludedPaths(const std::string& configFile) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(configFile, error))
        return {};
    std::ifstream file(configFile, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return IncludedPaths(configFile, text.str());
}

} // namespace gdi
