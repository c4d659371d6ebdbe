#pragma once
// The text engine's state record: the memoised font, the measuring caches and the typeface
// cache, all behind one mutex. Private to the engine's sources.

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "gfx/font.h"
#include "text/shaping/text_engine.h"
#include "text/composer/fnv_hash.h"
#include "text/shaping/text_font.h"

namespace svgscene {

// The process's default locale as a BCP 47 name ("de_DE.UTF-8" -> "de-DE"); empty for C.
const std::string& default_language();

// 64-bit FNV-1a over the key bytes.
struct Fnv1aHash {
    std::size_t operator()(const std::string& key) const { return std::size_t(fnv1a64(key)); }
};

struct TextEngineCaches {
    static constexpr std::size_t kMeasuredLimit = 262144;
    static constexpr std::size_t kWidthLimit = 262144;
    static constexpr std::size_t kTypefaceLimit = 128;

    TextFont memo_request;
    gfx::Font memo_font;
    bool memo_valid = false;
    bool memo_anti_alias = true;
    std::unordered_map<std::string, MeasuredText, Fnv1aHash> measured;
    std::unordered_map<std::string, double, Fnv1aHash> widths;
    std::mutex lock;
    using TypefaceEntry = std::pair<std::string, std::shared_ptr<gfx::Typeface>>;
    std::list<TypefaceEntry> typefaces;  // most recently used first
    std::unordered_map<std::string, std::list<TypefaceEntry>::iterator, Fnv1aHash> typeface_index;
    std::uint64_t typeface_hits = 0;
    std::uint64_t typeface_misses = 0;
    // The process font-set generation the caches were filled under.
    std::uint64_t font_generation = 0;

    static constexpr std::size_t kSegmentBytesLimit = 100663296;
    std::unordered_map<std::string, std::shared_ptr<const TextEngine::ShapedSegment>, Fnv1aHash>
        segments;
    std::size_t segment_bytes = 0;
    static constexpr std::size_t kCapturedLimit = 8192;
    std::unordered_map<std::string, std::shared_ptr<const ShapedText>, Fnv1aHash> captured;

    // Empties everything; the lock is held.
    void purge_locked();
    // Purges when the font set changed since the caches were filled, and answers the
    // generation they now belong to; the lock is held.
    std::uint64_t sync_generation_locked();
};

}  // namespace svgscene
