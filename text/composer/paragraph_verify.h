#pragma once
// Checking a paragraph taken over from the paragraph preparer (OVRA_PREPARED_VERIFY) or from the
// paragraph memo (OVRA_PARA_MEMO_VERIFY) against the walk's own composition of it: the
// process-wide counts of prepared paragraphs and the lines written on standard error.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>


namespace svgscene {

// Process-wide counts of prepared paragraphs (relaxed atomics).
struct PreparedCounts {
    std::atomic<std::uint64_t> taken{0};     // handed to the walk and used
    std::atomic<std::uint64_t> refused{0};   // found but not usable for the walk's area
    std::atomic<std::uint64_t> verified{0};
    std::atomic<std::uint64_t> differed{0};
    std::atomic<std::uint64_t> areas_taken{0};  // whole areas composed ahead and used
};
[[nodiscard]] PreparedCounts& prepared_counts();

// The "prepared-verify:" line of a prepared paragraph [begin, end) (story offsets) of area
// `area_index` whose lines differ from the walk's; `text` is the paragraph's text.
[[nodiscard]] std::string prepared_verify_line(std::uint64_t begin, std::uint64_t end,
                                               std::size_t area_index, std::size_t helper_lines,
                                               std::size_t walk_lines, std::string_view text);
// The "para-memo-verify:" line of a memoised paragraph.
[[nodiscard]] std::string memo_verify_line(std::uint64_t begin, std::uint64_t end,
                                           std::size_t memo_lines, std::size_t walk_lines,
                                           std::string_view text);

}  // namespace svgscene
