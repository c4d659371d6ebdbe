#include "text/composer/paragraph_memo.h"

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
