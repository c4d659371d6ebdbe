// Grapheme and line boundaries through ICU break iterators over a UTF-8 UText.
#include "gfx/unicode_breaks.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <cstdint>

namespace gfx {
namespace {

struct BreakIterator {
    UBreakIterator* it = nullptr;
    explicit BreakIterator(UBreakIteratorType kind) {
        UErrorCode status = U_ZERO_ERROR;
        it = ubrk_open(kind, "", nullptr, 0, &status);
        if (U_FAILURE(status)) {
            if (it) ubrk_close(it);
            it = nullptr;
        }
    }
    ~BreakIterator() {
        if (it) ubrk_close(it);
    }
    BreakIterator(const BreakIterator&) = delete;
    BreakIterator& operator=(const BreakIterator&) = delete;
};

// The calling thread's iterator of that kind, made on first use, closed when the thread ends.
template <UBreakIteratorType Kind>
UBreakIterator* thread_iterator() {
    thread_local BreakIterator breaks(Kind);
    return breaks.it;
}

bool boundaries(UBreakIterator* it, const char* utf8, std::size_t bytes,
                std::vector<std::size_t>* out) {
    out->clear();
    if (!it || bytes > std::size_t(INT32_MAX)) return false;
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8, int64_t(bytes), &status);
    if (U_FAILURE(status)) return false;
    ubrk_setUText(it, text, &status);
    if (U_FAILURE(status)) {
        utext_close(text);
        return false;
    }
    for (int32_t at = ubrk_first(it); at != UBRK_DONE; at = ubrk_next(it)) {
        if (at > 0 && std::size_t(at) < bytes) out->push_back(std::size_t(at));
    }
    // The iterator must not keep a pointer to a text that goes away with this call.
    ubrk_setText(it, nullptr, 0, &status);
    utext_close(text);
    return true;
}

}  // namespace

bool grapheme_starts(const char* utf8, std::size_t bytes, std::vector<std::size_t>* out) {
    return boundaries(thread_iterator<UBRK_CHARACTER>(), utf8, bytes, out);
}

bool line_break_offsets(const char* utf8, std::size_t bytes, std::vector<std::size_t>* out) {
    return boundaries(thread_iterator<UBRK_LINE>(), utf8, bytes, out);
}

bool line_breaks_available() { return thread_iterator<UBRK_LINE>() != nullptr; }

}  // namespace gfx
