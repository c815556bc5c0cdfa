#pragma once

#include "gdi/DesktopTextSettings.h"
#include "gdi/font/CodeRanges.h"
#include "gdi/font/RenderSettings.h"

#include <compare>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace gdi {

// What a font request asks for, before any rule: family (empty for the default face), weight
// (100..900, 0 for normal) and slant.
struct FaceDescription {
    std::string Family;
    int Weight = 0;
    bool Italic = false;
    friend auto operator<=>(const FaceDescription&, const FaceDescription&) = default;
};

// Where a face lives, as the font configuration reports it.
struct FaceLocation {
    std::string Path;
    int Index = 0;
    std::string Family;
    friend bool operator==(const FaceLocation&, const FaceLocation&) = default;
};

// A face in fallback order with the characters the configuration says it covers.
struct FallbackFace {
    FaceLocation Face;
    CodeRanges Chars;
    friend bool operator==(const FallbackFace&, const FallbackFace&) = default;
};

// The questions text drawing asks of the font configuration. Each answer follows from its
// question and the configuration alone, which is what lets answers be kept between runs.
class FaceMatcher {
public:
    FaceMatcher() = default;
    FaceMatcher(const FaceMatcher&) = delete;
    FaceMatcher& operator=(const FaceMatcher&) = delete;
    virtual ~FaceMatcher() = default;

    // The best face for the description; nothing when there are no fonts.
    virtual std::optional<FaceLocation> Match(const FaceDescription& description) = 0;
    // Every face that adds characters, in fallback order for the description; faces with bitmap
    // strikes only are among them.
    std::vector<FallbackFace> Sort(const FaceDescription& description) {
        ++sortsAsked_;
        return SortFaces(description);
    }
    // How `face` is rendered for the description at an em of `ppem` pixels: the face's own
    // properties with the request's, after the configuration's rules; the desktop's settings fill
    // in what the rules leave unsaid.
    virtual RenderSettings Settings(const FaceDescription& description, int ppem,
                                    const DesktopTextSettings& desktop,
                                    const FaceLocation& face) = 0;
    // Keeps what was learnt since the last call for later runs, where the matcher keeps anything.
    virtual void Save() {}
    // Whether every answer given so far still holds. A matcher that answers from what it was
    // told before it could check it (choices kept by an earlier run) checks it here, once; when
    // it no longer holds, this says so once and every later answer is the configuration's own.
    virtual bool Verify() { return true; }

    // How many fallback orders were asked (calls of Sort).
    std::size_t SortsAsked() const { return sortsAsked_; }

private:
    virtual std::vector<FallbackFace> SortFaces(const FaceDescription& description) = 0;

    std::size_t sortsAsked_ = 0;
};

} // namespace gdi
