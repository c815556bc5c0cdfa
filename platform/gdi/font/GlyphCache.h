#pragma once

#include "gdi/GlyphBitmap.h"
#include "gdi/font/FaceSource.h"

#include <cstddef>
#include <list>
#include <unordered_map>

namespace gdi {

// Rendered glyphs, most recently used first, bounded in bytes. A glyph's cost is its coverage
// plus a fixed bookkeeping charge; Bytes() stays within Limit(), except that the glyph inserted
// last is always kept even when it alone is larger than the limit. FreeType's own glyph caches
// cannot report how much they hold and its small-bitmap cache stops at 255 pixels; this one
// reports its size and keeps glyphs of any size.
class GlyphCache {
public:
    explicit GlyphCache(std::size_t limit) : limit_(limit) {}

    // The cached glyph, now the most recent one; null when it is not cached.
    const GlyphBitmap* Find(const GlyphKey& key);
    // Keeps `glyph`, whose key is not cached yet, as the most recent one and drops the least
    // recent ones beyond the limit.
    const GlyphBitmap& Insert(const GlyphKey& key, GlyphBitmap glyph);

    std::size_t Bytes() const { return bytes_; }
    std::size_t Limit() const { return limit_; }
    void SetLimit(std::size_t limit);

private:
    struct Entry {
        GlyphKey Key;
        GlyphBitmap Glyph;
        std::size_t Cost = 0;
    };
    using EntryList = std::list<Entry>;

    void Trim();

    EntryList entries_;
    std::unordered_map<GlyphKey, EntryList::iterator, GlyphKeyHash> index_;
    std::size_t bytes_ = 0;
    std::size_t limit_;
};

} // namespace gdi
