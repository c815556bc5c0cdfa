/*
 * Keeps glyphs in a list ordered by last use, with an index of list positions by key, and drops
 * from the back when over the limit.
 */
#include "gdi/font/GlyphCache.h"

#include <utility>

namespace gdi {

namespace {

// A list node, a hash node and the bucket slot besides the entry itself.
constexpr std::size_t EntryOverhead = 6 * sizeof(void*);

} // namespace

const GlyphBitmap* GlyphCache::Find(const GlyphKey& key) {
    const auto found = index_.find(key);
    if (found == index_.end())
        return nullptr;
    // Splicing moves the node without copying, so the iterator in the index stays valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return &found->second->Glyph;
}

const GlyphBitmap& GlyphCache::Insert(const GlyphKey& key, GlyphBitmap glyph) {
    // Measured before the move below empties the glyph.
    const std::size_t cost = sizeof(Entry) + EntryOverhead + glyph.Coverage.capacity();
    entries_.push_front({key, std::move(glyph), cost});
    index_[key] = entries_.begin();
    bytes_ += cost;
    Trim();
    return entries_.front().Glyph;
}

void GlyphCache::SetLimit(std::size_t limit) {
    limit_ = limit;
    Trim();
}

void GlyphCache::Trim() {
    while (bytes_ > limit_ && entries_.size() > 1) {
        bytes_ -= entries_.back().Cost;
        // The key lives in the entry, so the index is cleared before the entry goes.
        index_.erase(entries_.back().Key);
        entries_.pop_back();
    }
}

} // namespace gdi
