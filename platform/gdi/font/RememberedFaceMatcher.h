#pragma once

#include "gdi/font/ConfigurationStamp.h"
#include "gdi/font/FaceMatcher.h"
#include "gdi/font/FontChoices.h"
#include "gdi/font/FontConfig.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace gdi {

// A matcher that answers from the choices an earlier run kept, and asks a live configuration
// (loaded on the first question it cannot answer) everything else. Kept choices are trusted from
// the start, so that checking their stamp (a stat of every file they depend on) costs the first
// frame nothing; Verify checks it once, after that frame, and when it no longer holds drops them
// and says so, so that what was drawn with them is drawn again. The live configuration, when it
// is loaded first, checks it as it loads. Save keeps the answers for the next run; the live
// configuration's stamp is taken then, off the start's path, and nothing is kept when any file
// it watches changed from shortly before it was loaded on: a file changed while fontconfig read
// it may have been read as it was before. fontconfig's cache directories are the exception, as
// loading writes them (on every load where SOURCE_DATE_EPOCH is set).
class RememberedFaceMatcher final : public FaceMatcher {
public:
    using LiveConfig = std::function<std::unique_ptr<FontConfig>()>;
    static constexpr std::chrono::seconds DefaultSettling{2};

    // `settling`: how long before the live configuration was loaded its files must have last
    // changed for its answers to be kept.
    RememberedFaceMatcher(std::filesystem::path file, LiveConfig live,
                          std::chrono::seconds settling = DefaultSettling);

    std::optional<FaceLocation> Match(const FaceDescription& description) override;
    RenderSettings Settings(const FaceDescription& description, int ppem,
                            const DesktopTextSettings& desktop, const FaceLocation& face) override;
    void Save() override;
    bool Verify() override;

    // Whether the live configuration has been loaded.
    bool Loaded() const { return live_ != nullptr; }

private:
    std::vector<FallbackFace> SortFaces(const FaceDescription& description) override;
    FontConfig& Live();
    // The answer kept under `key`, else the live configuration's, learnt from then on.
    template <typename Answer, typename Ask>
    Answer Remembered(std::map<std::string, Answer> FontChoices::*answers, const std::string& key,
                      Ask ask);
    // The choices to keep: the learnt ones, with the kept ones when they still held as the live
    // configuration was loaded; nothing when the live configuration may not be what its files
    // say.
    std::optional<FontChoices> ToKeep() const;
    // Whether the kept choices' stamp matches the configuration as it now stands.
    bool KeptStampHolds() const;
    // Checks the kept choices once: drops them where their stamp no longer holds, noting then
    // whether any answer was given from them.
    void CheckKept();

    std::filesystem::path file_;
    LiveConfig makeLive_;
    std::chrono::seconds settling_;
    std::unique_ptr<FontConfig> live_;
    ConfigurationStamp::Clock::time_point loaded_{};
    FontChoices kept_;
    FontChoices learnt_;
    bool keptStillHolds_ = false; // whether the kept stamp held as the live one was loaded
    bool keptChecked_ = false;
    bool keptUsed_ = false;  // whether an answer was given from the kept choices
    bool keptStale_ = false; // whether such an answer was found not to hold, and not yet said
    bool unsaved_ = false;
};

} // namespace gdi
