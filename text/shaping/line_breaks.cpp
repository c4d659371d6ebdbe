// Line-break opportunities with a per-thread cache over the graphics layer's ICU breaks. Each
// thread owns its iterator and its cache, so no lock is needed.
#include "text/shaping/line_breaks.h"

#include <unordered_map>

#include "gfx/unicode_breaks.h"
#include "text/composer/break_providers.h"

namespace svgscene {
namespace {

constexpr std::size_t kCacheLimit = 512;

// Texts already broken on this thread.
std::unordered_map<std::string, std::vector<std::size_t>>& thread_cache() {
    thread_local std::unordered_map<std::string, std::vector<std::size_t>> cache;
    return cache;
}

}  // namespace

std::vector<std::size_t> line_break_points(const std::string& text) {
    auto& cache = thread_cache();
    if (auto it = cache.find(text); it != cache.end()) return it->second;
    std::vector<std::size_t> points;
    if (text.empty() || !gfx::line_break_offsets(text.data(), text.size(), &points)) return {};
    if (cache.size() > kCacheLimit) cache.clear();
    cache.emplace(text, points);
    return points;
}

bool install_word_break_provider() {
    if (!gfx::line_breaks_available()) return false;
    set_area_word_breaker(
        [](const std::string& text, const std::string& /*language*/) { return line_break_points(text); });
    return true;
}

}  // namespace svgscene
