#pragma once
// The paragraph memo's store: composed paragraphs kept under the hash of their text between
// rewrites of an area text, with the generation sweep that drops what the last rewrite did not
// use. One memo per story, used by the thread composing that story.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "text/composer/prepared_paragraph.h"

namespace svgscene {

// 64-bit FNV-1a of the bytes.
[[nodiscard]] std::uint64_t text_hash(std::string_view bytes);

// Buckets a 64-bit key by FNV-1a over its 8 bytes (low byte first).
struct MemoKeyHash {
    std::size_t operator()(std::uint64_t key) const noexcept;
};

struct MemoEntry {
    std::uint64_t last_use = 0;  // the generation that last used the entry
    std::size_t bytes = 0;
    PreparedParagraph paragraph;
};

struct MemoStore {
    std::uint64_t generation = 0;
    std::unordered_map<std::uint64_t, MemoEntry, MemoKeyHash> entries;
    std::size_t total_bytes = 0;
    std::uint64_t sweeps = 0;
    std::uint64_t evictions = 0;
};

struct AreaParaMemo {
    std::unique_ptr<MemoStore> store = std::make_unique<MemoStore>();
    std::size_t entries_snapshot = 0;
    std::size_t bytes_snapshot = 0;
};

// Once per area-text rewrite: the next generation; entries not used during the previous one go.
void memo_sweep(AreaParaMemo& memo);
// A new empty store (the old entries destroyed) and zero snapshots.
void memo_reset(AreaParaMemo& memo);

}  // namespace svgscene
