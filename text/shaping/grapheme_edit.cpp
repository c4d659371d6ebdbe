// Windowed grapheme re-segmentation and its splice.
#include "text/shaping/grapheme_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "text/shaping/text_engine.h"

namespace svgscene {
namespace {

bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// Length of the common prefix, whole 4 KiB blocks first.
std::size_t common_prefix(const char* a, const char* b, std::size_t n) {
    constexpr std::size_t kBlock = 4096;
    std::size_t p = 0;
    while (p + kBlock <= n && std::memcmp(a + p, b + p, kBlock) == 0) p += kBlock;
    while (p < n && a[p] == b[p]) ++p;
    return p;
}

// Length of the common suffix of a[0, na) and b[0, nb), at most `limit`.
std::size_t common_suffix(const char* a, std::size_t na, const char* b, std::size_t nb,
                          std::size_t limit) {
    constexpr std::size_t kBlock = 4096;
    std::size_t q = 0;
    while (q + kBlock <= limit &&
           std::memcmp(a + na - q - kBlock, b + nb - q - kBlock, kBlock) == 0)
        q += kBlock;
    while (q < limit && a[na - q - 1] == b[nb - q - 1]) ++q;
    return q;
}

}  // namespace

bool grapheme_oracle_enabled() {
    static const bool on = [] {
        const char* v = std::getenv("OVRA_GRAPHEME_ORACLE");
        return v && v[0] != '\0' && v[0] != '0';
    }();
    return on;
}

void grapheme_segmenter(std::vector<std::size_t>& out, const char* utf8, std::size_t bytes) {
    out = grapheme_boundaries(utf8, bytes);
}

GraphemeWindow grapheme_edit_window(const std::string& text, const GraphemeEdit& edit) {
    const std::size_t n = text.size();
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    GraphemeWindow w;
    const std::size_t t = std::min(edit.start, n);
    std::size_t s = t;
    while (s > 0) {
        if (byte(s - 1) == '\n') break;
        if (s < t && printable(byte(s - 1)) && printable(byte(s))) break;
        --s;
    }
    w.start = s;
    std::size_t u = std::min(n, edit.start + edit.new_length) + 1;
    if (u >= n) {
        u = n;
    } else {
        while (u < n) {
            if (byte(u - 1) == '\n' || (printable(byte(u - 1)) && printable(byte(u)))) break;
            ++u;
        }
    }
    w.new_end = u;
    w.old_end = u + edit.old_length - edit.new_length;  // modular arithmetic cancels out
    return w;
}

bool splice_graphemes(std::vector<std::size_t>& table, const std::vector<std::size_t>& window,
                      const GraphemeWindow& w, const GraphemeEdit& edit,
                      GraphemeSpliceRecord* record) {
    if (window.empty() || window.front() != 0 || w.new_end < w.start ||
        window.back() != w.new_end - w.start)
        return false;
    const auto first = std::lower_bound(table.begin(), table.end(), w.start);
    if (first == table.end() || *first != w.start) return false;
    const auto last = std::lower_bound(first, table.end(), w.old_end);
    if (last == table.end() || *last != w.old_end) return false;
    const std::size_t i = std::size_t(first - table.begin());
    const std::size_t j = std::size_t(last - table.begin());
    for (std::size_t k = j + 1; k < table.size(); ++k)
        table[k] = table[k] + edit.new_length - edit.old_length;
    std::vector<std::size_t> inserted;
    inserted.reserve(window.size());
    for (std::size_t b : window) inserted.push_back(b + w.start);
    table.erase(table.begin() + std::ptrdiff_t(i), table.begin() + std::ptrdiff_t(j) + 1);
    table.insert(table.begin() + std::ptrdiff_t(i), inserted.begin(), inserted.end());
    if (record) *record = {i, j, i + inserted.size() - 1};
    return true;
}

std::vector<std::size_t> graphemes_after_edit(const std::string& old_text,
                                              const std::vector<std::size_t>& old_table,
                                              const std::string& new_text,
                                              std::size_t* resegmented) {
    const auto full = [&] {
        if (resegmented) *resegmented = new_text.size();
        return grapheme_boundaries(new_text.data(), new_text.size());
    };
    if (old_text.empty() || new_text.empty() || old_table.size() < 2 || old_table.front() != 0 ||
        old_table.back() != old_text.size())
        return full();
    const std::size_t shorter = std::min(old_text.size(), new_text.size());
    const std::size_t p = common_prefix(old_text.data(), new_text.data(), shorter);
    if (p == shorter && old_text.size() == new_text.size()) {
        if (resegmented) *resegmented = 0;
        return old_table;
    }
    const std::size_t q = common_suffix(old_text.data(), old_text.size(), new_text.data(),
                                        new_text.size(), shorter - p);
    GraphemeEdit edit{p, old_text.size() - q - p, new_text.size() - q - p};
    const GraphemeWindow w = grapheme_edit_window(new_text, edit);
    const std::vector<std::size_t> window =
        grapheme_boundaries(new_text.data() + w.start, w.new_end - w.start);
    std::vector<std::size_t> table = old_table;
    if (!splice_graphemes(table, window, w, edit)) return full();
    if (resegmented) *resegmented = w.new_end - w.start;
    if (grapheme_oracle_enabled()) {
        std::vector<std::size_t> check = grapheme_boundaries(new_text.data(), new_text.size());
        if (check != table) {
            std::fprintf(stderr,
                         "[grapheme oracle] after_edit: %zu entries vs %zu in the full "
                         "segmentation (text %zu bytes) \xE2\x80\x94 the full one is returned\n",
                         table.size(), check.size(), new_text.size());
            return check;
        }
    }
    return table;
}

}  // namespace svgscene
