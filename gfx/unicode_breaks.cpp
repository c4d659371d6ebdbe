// Grapheme boundaries through an ICU character break iterator over a UTF-8 UText.
#include "gfx/unicode_breaks.h"

#include <unicode/ubrk.h>
#include <unicode/utext.h>

#include <memory>

namespace gfx {
namespace {

struct BreakIterator {
    UBreakIterator* it = nullptr;
    BreakIterator() {
        UErrorCode status = U_ZERO_ERROR;
        it = ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status);
        if (U_FAILURE(status)) it = nullptr;
    }
    ~BreakIterator() {
        if (it) ubrk_close(it);
    }
};

}  // namespace

bool grapheme_starts(const char* utf8, std::size_t bytes, std::vector<std::size_t>* out) {
    out->clear();
    thread_local BreakIterator breaks;
    if (!breaks.it || bytes > std::size_t(INT32_MAX)) return false;
    UErrorCode status = U_ZERO_ERROR;
    UText* text = utext_openUTF8(nullptr, utf8, int64_t(bytes), &status);
    if (U_FAILURE(status)) return false;
    ubrk_setUText(breaks.it, text, &status);
    if (U_FAILURE(status)) {
        utext_close(text);
        return false;
    }
    for (int32_t at = ubrk_first(breaks.it); at != UBRK_DONE; at = ubrk_next(breaks.it)) {
        if (at > 0 && std::size_t(at) < bytes) out->push_back(std::size_t(at));
    }
    // The iterator must not keep a pointer to a text that goes away with this call.
    ubrk_setText(breaks.it, nullptr, 0, &status);
    utext_close(text);
    return true;
}

}  // namespace gfx
