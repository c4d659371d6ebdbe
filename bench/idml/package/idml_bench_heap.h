#pragma once
// A heap meter for the package-store benchmarks: replaces the global operator new and delete of
// the one benchmark executable that includes it (include it in exactly one file) and counts the
// bytes live and their peak, so that a benchmark reports peak heap per inflated byte. libxml2's
// allocations are counted through xmlMemSetup when a benchmark installs `count_libxml2`.

#include <malloc.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <new>

#include <libxml/xmlmemory.h>

namespace qv::bench {

inline std::atomic<std::int64_t> heap_live{0};
inline std::atomic<std::int64_t> heap_peak{0};

inline void heap_add(void* p) {
    if (!p) return;
    const std::int64_t now =
        heap_live.fetch_add(static_cast<std::int64_t>(malloc_usable_size(p))) +
        static_cast<std::int64_t>(malloc_usable_size(p));
    std::int64_t peak = heap_peak.load(std::memory_order_relaxed);
    while (now > peak && !heap_peak.compare_exchange_weak(peak, now)) {
    }
}

inline void heap_remove(void* p) {
    if (p) heap_live.fetch_sub(static_cast<std::int64_t>(malloc_usable_size(p)));
}

// Starts a measurement: the peak from here on, above what is live now.
inline std::int64_t heap_mark() {
    const std::int64_t now = heap_live.load();
    heap_peak.store(now);
    return now;
}

inline std::int64_t heap_peak_since(std::int64_t mark) { return heap_peak.load() - mark; }

inline void* counted_malloc(std::size_t n) {
    void* p = std::malloc(n);
    heap_add(p);
    return p;
}
inline void counted_free(void* p) {
    heap_remove(p);
    std::free(p);
}
inline void* counted_realloc(void* p, std::size_t n) {
    heap_remove(p);
    void* q = std::realloc(p, n);
    heap_add(q ? q : p);
    return q;
}
inline char* counted_strdup(const char* s) {
    const std::size_t n = std::strlen(s) + 1;
    char* p = static_cast<char*>(counted_malloc(n));
    if (p) std::memcpy(p, s, n);
    return p;
}

// libxml2 allocates through these from here on.
inline void count_libxml2() {
    xmlMemSetup(counted_free, counted_malloc, counted_realloc, counted_strdup);
}

}  // namespace qv::bench

void* operator new(std::size_t n) {
    void* p = qv::bench::counted_malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return qv::bench::counted_malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return qv::bench::counted_malloc(n == 0 ? 1 : n);
}
void operator delete(void* p) noexcept { qv::bench::counted_free(p); }
void operator delete[](void* p) noexcept { qv::bench::counted_free(p); }
void operator delete(void* p, std::size_t) noexcept { qv::bench::counted_free(p); }
void operator delete[](void* p, std::size_t) noexcept { qv::bench::counted_free(p); }
