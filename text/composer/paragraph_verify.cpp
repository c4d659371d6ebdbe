#include "text/composer/paragraph_verify.h"

#include <algorithm>
#include <cstdio>

namespace svgscene {

namespace {

constexpr std::size_t kQuoted = 60;

std::string finish_line(const char* head, int n, std::string_view text) {
    if (n <= 0) return {};
    std::string out(head, static_cast<std::size_t>(n));
    out.append(text.substr(0, std::min(text.size(), kQuoted)));
    out += "\"\n";
    return out;
}

}  // namespace

PreparedCounts& prepared_counts() {
    static PreparedCounts counts;
    return counts;
}

std::string prepared_verify_line(std::uint64_t begin, std::uint64_t end, std::size_t area_index,
                                 std::size_t helper_lines, std::size_t walk_lines,
                                 std::string_view text) {
    char head[256];
    const int n = std::snprintf(head, sizeof head,
                                "prepared-verify: paragraph [%zu,%zu) broken in cell %zu, helper's "
                                "lines (%zu) differ from the walk's (%zu) \"",
                                static_cast<std::size_t>(begin), static_cast<std::size_t>(end),
                                area_index, helper_lines, walk_lines);
    return finish_line(head, n, text);
}

std::string memo_verify_line(std::uint64_t begin, std::uint64_t end, std::size_t memo_lines,
                             std::size_t walk_lines, std::string_view text) {
    char head[256];
    const int n = std::snprintf(head, sizeof head,
                                "para-memo-verify: paragraph [%zu,%zu) of the story, the memo's "
                                "lines (%zu) differ from the walk's (%zu) \"",
                                static_cast<std::size_t>(begin), static_cast<std::size_t>(end),
                                memo_lines, walk_lines);
    return finish_line(head, n, text);
}

}  // namespace svgscene
