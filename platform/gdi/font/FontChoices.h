#pragma once

#include "gdi/font/FaceMatcher.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace gdi {

// Answers of one font configuration, with what they depend on: the paths its stamp watches and
// the stamp taken when it was loaded. Questions are keyed by their text (ChoiceKey).
struct FontChoices {
    std::vector<std::string> Watched;
    std::string Stamp;
    // The answers of FaceMatcher's Match, Sort (the fallback order) and Settings, by question.
    std::map<std::string, std::optional<FaceLocation>> Matches;
    std::map<std::string, std::vector<FallbackFace>> Sorts;
    std::map<std::string, RenderSettings> Settings;

    // The largest file kept or read, many times what the program's own choices take (about
    // 60 KB): a larger file was not written by it.
    static constexpr std::size_t MaxFileSize = 1 << 20;

    // The choices in `file`; nothing when it is missing, of another format or damaged in any way
    // (a cache read wrong must never draw with the wrong face), and at once, without reading it,
    // when it is no regular file of at most MaxFileSize bytes (a pipe, a device, a link).
    static std::optional<FontChoices> Read(const std::filesystem::path& file);
    // Writes the choices to a new file put in place of `file` in one step (base::ReplaceFile),
    // so that a reader sees the old file or the new one and never half of one; only the user
    // may read it. False when it cannot be written, and without trying when it would be larger
    // than MaxFileSize or than the process may write (RLIMIT_FSIZE).
    bool Write(const std::filesystem::path& file) const;
};

// The text key of a question: the description, and for rendering settings the size, the
// desktop's settings and the face.
std::string ChoiceKey(const FaceDescription& description);
std::string ChoiceKey(const FaceDescription& description, int ppem,
                      const DesktopTextSettings& desktop, const FaceLocation& face);

} // namespace gdi
