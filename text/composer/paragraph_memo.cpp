#include "text/composer/paragraph_memo.h"

#include "text/composer/area_value_checks.h"

namespace svgscene {

namespace {

constexpr std::uint64_t kFnvBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kFnvPrime = 0x100000001b3ULL;

}  // namespace

std::uint64_t text_hash(std::string_view bytes) {
    std::uint64_t h = kFnvBasis;
    for (const char c : bytes) {
        h ^= static_cast<std::uint8_t>(c);
        h *= kFnvPrime;
    }
    return h;
}

std::size_t MemoKeyHash::operator()(std::uint64_t key) const noexcept {
    std::uint64_t h = kFnvBasis;
    for (int i = 0; i < 8; ++i) {
        h ^= (key >> (8 * i)) & 0xFF;
        h *= kFnvPrime;
    }
    return static_cast<std::size_t>(h);
}

std::uint64_t memo_key(const MemoEntry& e) {
    std::string salt(reinterpret_cast<const char*>(&e.context), sizeof e.context);
    salt += static_cast<char>(e.continued_first + e.reaches_end * 2);
    salt.append(reinterpret_cast<const char*>(&e.hook_bits), sizeof e.hook_bits);
    salt.append(reinterpret_cast<const char*>(&e.paragraph.line_width),
                sizeof e.paragraph.line_width);
    salt.append(reinterpret_cast<const char*>(&e.paragraph.first_line_extra),
                sizeof e.paragraph.first_line_extra);
    return text_hash(e.text) ^ text_hash(salt);
}

std::int32_t memo_context(AreaParaMemo& memo, const AreaAttrs& attrs, const AreaFrame& frame) {
    const std::lock_guard<std::mutex> lock(memo.mutex);
    return area_setup_index(memo.contexts, attrs, frame);
}

void memo_count_skipped(AreaParaMemo& memo) {
    const std::lock_guard<std::mutex> lock(memo.mutex);
    ++memo.skipped;
}

std::optional<PreparedParagraph> memo_find(AreaParaMemo& memo, const MemoQuery& query,
                                           bool compare_run_keys) {
    const std::lock_guard<std::mutex> lock(memo.mutex);
    ++memo.lookups;
    MemoStore& store = *memo.store;
    const auto it = store.entries.find(query.key);
    if (it == store.entries.end()) return std::nullopt;
    MemoEntry& e = it->second;
    const MemoEntry& want = query.entry;
    if (e.context != want.context || e.continued_first != want.continued_first ||
        e.reaches_end != want.reaches_end || e.hook_bits != want.hook_bits ||
        e.text != want.text || !(e.setup == want.setup) ||
        (compare_run_keys && e.run_key != want.run_key) || !e.paragraph.prepared ||
        e.paragraph.drop_cap || !same_bits(e.paragraph.line_width, want.paragraph.line_width) ||
        !same_bits(e.paragraph.first_line_extra, want.paragraph.first_line_extra)) {
        return std::nullopt;
    }
    e.last_use = store.generation;
    ++memo.hits;
    return e.paragraph;
}

void memo_insert(AreaParaMemo& memo, MemoQuery query, PreparedParagraph paragraph) {
    const std::lock_guard<std::mutex> lock(memo.mutex);
    MemoStore& store = *memo.store;
    MemoEntry& e = query.entry;
    if (store.total_bytes + e.text.size() > kParaMemoByteBudget) return;
    e.paragraph = std::move(paragraph);
    e.last_use = store.generation;
    e.bytes = e.text.size();
    auto [it, added] = store.entries.try_emplace(query.key);
    if (!added) store.total_bytes -= it->second.bytes;
    store.total_bytes += e.bytes;
    it->second = std::move(e);
    ++memo.inserts;
    memo.entries_snapshot = store.entries.size();
    memo.bytes_snapshot = store.total_bytes;
}

void memo_count_verified(AreaParaMemo& memo, bool differed) {
    const std::lock_guard<std::mutex> lock(memo.mutex);
    ++memo.verified;
    if (differed) ++memo.mismatched;
}

void memo_sweep(AreaParaMemo& memo) {
    // Under the memo's lock: a composition on another thread may be copying an entry.
    const std::lock_guard<std::mutex> lock(memo.mutex);
    if (!memo.store) memo.store = std::make_unique<MemoStore>();
    MemoStore& s = *memo.store;
    ++s.generation;
    ++s.sweeps;
    for (auto it = s.entries.begin(); it != s.entries.end();) {
        if (it->second.last_use + 1 < s.generation) {
            s.total_bytes -= it->second.bytes;
            ++s.evictions;
            it = s.entries.erase(it);
        } else {
            ++it;
        }
    }
    memo.entries_snapshot = s.entries.size();
    memo.bytes_snapshot = s.total_bytes;
}

void memo_reset(AreaParaMemo& memo) {
    const std::lock_guard<std::mutex> lock(memo.mutex);
    memo.store = std::make_unique<MemoStore>();
    memo.entries_snapshot = 0;
    memo.bytes_snapshot = 0;
}

}  // namespace svgscene
