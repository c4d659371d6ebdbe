#pragma once
// The paragraph memo's store: composed paragraphs kept under the hash of their text between
// rewrites of an area text, with the generation sweep that drops what the last rewrite did not
// use. One memo per story, used by the thread composing that story.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "text/composer/para_setup.h"
#include "text/composer/prepared_paragraph.h"
#include "text/composer/reuse_tests.h"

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
    // What the paragraph was composed in; a lookup must match all of it.
    std::string text;
    std::int32_t context = -1;         // index in the memo's table of area setups
    bool continued_first = false;      // the first paragraph of a continued area
    bool reaches_end = false;          // the paragraph ends the area text
    std::uint32_t hook_bits = 0;       // which hook functions the composition had
    ParaSetup setup;
    std::optional<AreaRunKey> run_key;  // with usable hooks
};

// At most this many bytes of paragraph text are kept.
inline constexpr std::size_t kParaMemoByteBudget = 33'554'432;

struct MemoStore {
    std::uint64_t generation = 0;
    std::unordered_map<std::uint64_t, MemoEntry, MemoKeyHash> entries;
    std::size_t total_bytes = 0;
    std::uint64_t sweeps = 0;
    std::uint64_t evictions = 0;
};

// Shared by the compositions of one story (the preparer's helpers too): `mutex` guards the
// store, the setup table and the counts.
struct AreaParaMemo {
    std::unique_ptr<MemoStore> store = std::make_unique<MemoStore>();
    std::size_t entries_snapshot = 0;
    std::size_t bytes_snapshot = 0;

    std::mutex mutex;
    AreaSetupTable contexts;
    bool allow_without_run_keys = false;  // memoise rich text whose hooks give no run keys
    std::uint64_t lookups = 0;
    std::uint64_t hits = 0;
    std::uint64_t inserts = 0;
    std::uint64_t skipped = 0;
    std::uint64_t verified = 0;
    std::uint64_t mismatched = 0;
};

// A paragraph as the memo files it: the key and what a stored entry must match (its
// `paragraph` holds the line width and first-line extra asked for).
struct MemoQuery {
    std::uint64_t key = 0;
    MemoEntry entry;
};

// The key of an entry: its text hashed, mixed with its area setup, flags, hook bits and line
// geometry.
[[nodiscard]] std::uint64_t memo_key(const MemoEntry& entry);
// The index of the area's setup in the memo's table; -2 when the table is full.
[[nodiscard]] std::int32_t memo_context(AreaParaMemo& memo, const AreaAttrs& attrs,
                                        const AreaFrame& frame);
// A paragraph the memo may not serve.
void memo_count_skipped(AreaParaMemo& memo);
// The stored paragraph matching the query member for member (run keys only when asked), stamped
// with the current generation. Counts the lookup and the hit.
[[nodiscard]] std::optional<PreparedParagraph> memo_find(AreaParaMemo& memo,
                                                         const MemoQuery& query,
                                                         bool compare_run_keys);
// Files the paragraph under the query unless the byte budget would be passed.
void memo_insert(AreaParaMemo& memo, MemoQuery query, PreparedParagraph paragraph);
// A memoised paragraph composed again: counted, and counted again when it differed.
void memo_count_verified(AreaParaMemo& memo, bool differed);

// Once per area-text rewrite: the next generation; entries not used during the previous one go.
void memo_sweep(AreaParaMemo& memo);
// A new empty store (the old entries destroyed) and zero snapshots.
void memo_reset(AreaParaMemo& memo);

}  // namespace svgscene
