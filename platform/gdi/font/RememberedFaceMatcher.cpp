#include "gdi/font/RememberedFaceMatcher.h"

#include <utility>

namespace gdi {

namespace {

// The program's own file: how answers are made and written may change with it.
constexpr const char* ProgramFile = "/proc/self/exe";

template <typename Answers>
void Merge(Answers& into, const Answers& from) {
    into.insert(from.begin(), from.end());
}

} // namespace

RememberedFaceMatcher::RememberedFaceMatcher(std::filesystem::path file, LiveConfig live,
                                             std::chrono::seconds settling)
    : file_(std::move(file)), makeLive_(std::move(live)), settling_(settling) {
    if (std::optional<FontChoices> kept = FontChoices::Read(file_))
        kept_ = std::move(*kept);
}

bool RememberedFaceMatcher::KeptStampHolds() const {
    return !kept_.Stamp.empty() && ConfigurationStamp(kept_.Watched).Text() == kept_.Stamp;
}

void RememberedFaceMatcher::CheckKept() {
    if (std::exchange(keptChecked_, true) || KeptStampHolds())
        return;
    keptStale_ = keptUsed_;
    kept_ = FontChoices{};
}

bool RememberedFaceMatcher::Verify() {
    CheckKept();
    return !std::exchange(keptStale_, false);
}

FontConfig& RememberedFaceMatcher::Live() {
    if (!live_) {
        // Checked again as it loads where it was checked before: the configuration may have
        // changed since, and kept answers merged into what is saved must hold for what loads.
        const bool checkedNow = !keptChecked_;
        CheckKept();
        keptStillHolds_ = checkedNow ? !kept_.Stamp.empty() : KeptStampHolds();
        loaded_ = ConfigurationStamp::Clock::now();
        live_ = makeLive_();
    }
    return *live_;
}

template <typename Answer, typename Ask>
Answer RememberedFaceMatcher::Remembered(std::map<std::string, Answer> FontChoices::*answers,
                                         const std::string& key, Ask ask) {
    if (const auto found = (kept_.*answers).find(key); found != (kept_.*answers).end()) {
        keptUsed_ = true;
        return found->second;
    }
    if (const auto found = (learnt_.*answers).find(key); found != (learnt_.*answers).end())
        return found->second;
    Answer answer = ask(Live());
    (learnt_.*answers).emplace(key, answer);
    unsaved_ = true;
    return answer;
}

std::optional<FaceLocation> RememberedFaceMatcher::Match(const FaceDescription& description) {
    return Remembered(&FontChoices::Matches, ChoiceKey(description),
                      [&](FontConfig& live) { return live.Match(description); });
}

std::vector<FallbackFace> RememberedFaceMatcher::SortFaces(const FaceDescription& description) {
    return Remembered(&FontChoices::Sorts, ChoiceKey(description),
                      [&](FontConfig& live) { return live.Sort(description); });
}

RenderSettings RememberedFaceMatcher::Settings(const FaceDescription& description, int ppem,
                                               const DesktopTextSettings& desktop,
                                               const FaceLocation& face) {
    return Remembered(
        &FontChoices::Settings, ChoiceKey(description, ppem, desktop, face),
        [&](FontConfig& live) { return live.Settings(description, ppem, desktop, face); });
}

std::optional<FontChoices> RememberedFaceMatcher::ToKeep() const {
    FontConfig::Watched watched = live_->WatchedPaths();
    watched.Paths.emplace_back(ProgramFile);
    // The load writes fontconfig's caches itself; a change there since says nothing of what
    // it read, though the stamp still notes them for the next start.
    const ConfigurationStamp stamp(watched.Paths, watched.Caches);
    if (stamp.NewestChange() + settling_ > loaded_)
        return std::nullopt;
    FontChoices keep = learnt_;
    if (keptStillHolds_) {
        Merge(keep.Matches, kept_.Matches);
        Merge(keep.Sorts, kept_.Sorts);
        Merge(keep.Settings, kept_.Settings);
    }
    keep.Watched = std::move(watched.Paths);
    keep.Stamp = stamp.Text();
    return keep;
}

void RememberedFaceMatcher::Save() {
    if (!unsaved_)
        return;
    unsaved_ = false;
    // A cache that cannot be written costs the next start its time, nothing else.
    if (const std::optional<FontChoices> keep = ToKeep())
        keep->Write(file_);
}

} // namespace gdi
