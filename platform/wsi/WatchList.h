#pragma once

#include "wsi/DescriptorWatch.h"

#include <cstddef>
#include <optional>
#include <poll.h>
#include <vector>

namespace wsi {

// The descriptor watches of one window system, for its wait. A wait first has them join its
// poll() set and its deadline (Prepare), sleeps, and then serves those that are ready (Serve).
// A watch may add or remove watches from its Ready: one removed meanwhile is not called, one
// added meanwhile joins the next wait.
class WatchList {
public:
    void Add(DescriptorWatch& watch);
    void Remove(DescriptorWatch& watch);
    bool Empty() const { return watches_.empty(); }

    // Appends one entry per watch to `descriptors` and lowers `deadline` to the earliest
    // watch's; returns the index of the first entry appended.
    std::size_t Prepare(std::vector<pollfd>& descriptors, std::optional<Millis>& deadline);
    // Calls Ready on each watch of the last Prepare whose entry, from `first` on, reported events
    // or whose deadline is at or before `now`. Returns whether any was called.
    bool Serve(const std::vector<pollfd>& descriptors, std::size_t first, Millis now);

private:
    std::vector<DescriptorWatch*> watches_;
    // The watches of the last Prepare, in the order of their entries; null once removed.
    std::vector<DescriptorWatch*> prepared_;
    std::vector<std::optional<Millis>> preparedDeadlines_;
};

} // namespace wsi
