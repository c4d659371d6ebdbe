#pragma once
// Number reading and printf-family formatting that always use the C locale, so that "2.5" reads
// and prints as 2.5 whatever LC_NUMERIC the GTK host has set. Used by the JSON reader, the
// formatter and the shim's string conversions.

namespace qv {

// strtod in the "C" locale: leading white space, sign, decimal/hex/inf/nan forms, longest
// valid prefix; *end (when given) points past the text read, or at `text` when none was.
[[nodiscard]] double strtod_c(const char* text, char** end);

// While alive, the calling thread formats and reads numbers in the "C" locale (the thread's
// previous locale is restored on destruction). Other threads are unaffected.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* previous_;  // the thread's locale_t before the scope, null when unchanged
};

}  // namespace qv
