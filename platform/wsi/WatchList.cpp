/*
 * Matches descriptor watches to the poll entries of one wait. Prepare copies the list and the
 * deadlines, and Serve walks that copy by index, so a watch's Ready may change the live list
 * during the walk.
 */
#include "wsi/WatchList.h"

#include <algorithm>

namespace wsi {

void WatchList::Add(DescriptorWatch& watch) {
    if (std::find(watches_.begin(), watches_.end(), &watch) == watches_.end())
        watches_.push_back(&watch);
}

void WatchList::Remove(DescriptorWatch& watch) {
    std::erase(watches_, &watch);
    // Set to null rather than erased, so that later watches keep the index of their poll entry.
    std::replace(prepared_.begin(), prepared_.end(), &watch,
                 static_cast<DescriptorWatch*>(nullptr));
}

std::size_t WatchList::Prepare(std::vector<pollfd>& descriptors, std::optional<Millis>& deadline) {
    const std::size_t first = descriptors.size();
    prepared_ = watches_;
    preparedDeadlines_.clear();
    for (DescriptorWatch* watch : prepared_) {
        descriptors.push_back({watch->Descriptor(), watch->Events(), 0});
        const std::optional<Millis> due = watch->Deadline();
        preparedDeadlines_.push_back(due);
        // With a caller's deadline of 500 and watches due at 300 and 400, the wait is to end at
        // 300.
        if (due && (!deadline || *due < *deadline))
            deadline = due;
    }
    return first;
}

bool WatchList::Serve(const std::vector<pollfd>& descriptors, std::size_t first, Millis now) {
    bool served = false;
    for (std::size_t i = 0; i < prepared_.size() && first + i < descriptors.size(); ++i) {
        const short ready = descriptors[first + i].revents;
        const std::optional<Millis> due = preparedDeadlines_[i];
        if (prepared_[i] != nullptr && (ready != 0 || (due && *due <= now))) {
            served = true;
            // The events are 0 when only the deadline brought the call.
            prepared_[i]->Ready(ready);
        }
    }
    return served;
}

} // namespace wsi
