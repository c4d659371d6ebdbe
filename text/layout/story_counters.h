#pragma once
// The seventeen counters a story layout keeps about its composition (keeps, vertical
// justification, line items, hyphenated and justified lines, drop caps, the justification
// residual, tables), and what one cell of one flowed block adds to them.

#include <cstdint>

namespace idml::proxy {

struct StoryCounters {
    std::uint64_t keep_pulled_lines = 0;  // lines pulled back by keep options
    std::uint64_t keep_unmet = 0;         // keep requests that could not be met
    std::uint64_t vj_applied = 0;         // areas where vertical justification was applied
    std::uint64_t vj_unconverged = 0;     // areas where it did not converge
    std::uint64_t vj_iterations = 0;
    std::uint64_t items_kind0 = 0;  // line item records by kind
    std::uint64_t items_kind1 = 0;
    std::uint64_t items_kind2 = 0;
    std::uint64_t hyphenated_lines = 0;
    // Lines with a word-space or letter-space adjustment or a glyph scale other than 1.
    std::uint64_t justified_lines = 0;
    std::uint64_t drop_cap_lines = 0;
    // The largest absolute slack left on a justified line.
    double justification_residual = 0;
    std::uint64_t tables_refused = 0;
    std::uint64_t tables_overset = 0;
    std::uint64_t table_chunks = 0;
    std::uint64_t table_chunk_row_flags = 0;  // set row flags of those chunks
    std::uint64_t table_placement_sum = 0;

    // `*this` minus `before`, word by word; the residual is left as it is in `*this`.
    [[nodiscard]] StoryCounters minus(const StoryCounters& before) const;
};

// The sixteen words other than the residual are equal.
[[nodiscard]] bool equal_but_residual(const StoryCounters& a, const StoryCounters& b);

// What one cell adds to a flowed block.
struct CellContribution {
    std::uint64_t cell = 0;
    std::uint64_t start = 0;  // story offsets
    std::uint64_t end = 0;
    std::uint64_t first_line = 0;  // lines the cell held before this block
    std::uint64_t line_count = 0;
    // Words 1-11 and 13-17 are the cell's share; the residual is the cell's own.
    StoryCounters counters;
};

}  // namespace idml::proxy
