// ICU line breaking over UTF-8 text (UText keeps boundaries in byte offsets). Each thread owns
// its iterator and its cache, so no lock is needed.
#include "text/shaping/line_breaks.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <unordered_map>

#include "text/composer/area_break_functions.h"

namespace svgscene {
namespace {

constexpr std::size_t kCacheLimit = 512;

struct ThreadBreaker {
    UBreakIterator* iterator = nullptr;
    std::unordered_map<std::string, std::vector<std::size_t>> cache;

    ThreadBreaker() {
        UErrorCode status = U_ZERO_ERROR;
        iterator = ubrk_open(UBRK_LINE, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            if (iterator) ubrk_close(iterator);
            iterator = nullptr;
        }
    }
    ~ThreadBreaker() {
        if (iterator) ubrk_close(iterator);
    }
    ThreadBreaker(const ThreadBreaker&) = delete;
    ThreadBreaker& operator=(const ThreadBreaker&) = delete;
};

ThreadBreaker& thread_breaker() {
    thread_local ThreadBreaker breaker;
    return breaker;
}

}  // namespace

std::vector<std::size_t> line_break_points(const std::string& text) {
    ThreadBreaker& breaker = thread_breaker();
    if (auto it = breaker.cache.find(text); it != breaker.cache.end()) return it->second;
    if (text.empty() || !breaker.iterator) return {};

    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (U_FAILURE(status)) {
        utext_close(ut);
        return {};
    }
    ubrk_setUText(breaker.iterator, ut, &status);
    std::vector<std::size_t> points;
    if (U_SUCCESS(status)) {
        for (int32_t c = ubrk_first(breaker.iterator); c != UBRK_DONE;
             c = ubrk_next(breaker.iterator)) {
            if (c > 0 && static_cast<std::size_t>(c) < text.size()) {
                points.push_back(static_cast<std::size_t>(c));
            }
        }
    }
    // Detach the text before it goes away; the iterator outlives this call.
    UErrorCode reset = U_ZERO_ERROR;
    ubrk_setText(breaker.iterator, u"", 0, &reset);
    utext_close(ut);
    if (U_FAILURE(status)) return {};
    if (breaker.cache.size() > kCacheLimit) breaker.cache.clear();
    breaker.cache.emplace(text, points);
    return points;
}

bool install_line_breaker() {
    if (!thread_breaker().iterator) return false;
    set_area_line_breaker(&line_break_points);
    return true;
}

}  // namespace svgscene
