#include "text/layout/story_layout.h"

namespace idml::proxy {

StoryCounters StoryCounters::minus(const StoryCounters& before) const {
    StoryCounters d = *this;
    d.keep_pulled_lines -= before.keep_pulled_lines;
    d.keep_unmet -= before.keep_unmet;
    d.vj_applied -= before.vj_applied;
    d.vj_unconverged -= before.vj_unconverged;
    d.vj_iterations -= before.vj_iterations;
    d.items_kind0 -= before.items_kind0;
    d.items_kind1 -= before.items_kind1;
    d.items_kind2 -= before.items_kind2;
    d.hyphenated_lines -= before.hyphenated_lines;
    d.justified_lines -= before.justified_lines;
    d.drop_cap_lines -= before.drop_cap_lines;
    d.tables_refused -= before.tables_refused;
    d.tables_overset -= before.tables_overset;
    d.table_chunks -= before.table_chunks;
    d.table_chunk_row_flags -= before.table_chunk_row_flags;
    d.table_placement_sum -= before.table_placement_sum;
    return d;
}

bool equal_but_residual(const StoryCounters& a, const StoryCounters& b) {
    return a.keep_pulled_lines == b.keep_pulled_lines && a.keep_unmet == b.keep_unmet &&
           a.vj_applied == b.vj_applied && a.vj_unconverged == b.vj_unconverged &&
           a.vj_iterations == b.vj_iterations && a.items_kind0 == b.items_kind0 &&
           a.items_kind1 == b.items_kind1 && a.items_kind2 == b.items_kind2 &&
           a.hyphenated_lines == b.hyphenated_lines && a.justified_lines == b.justified_lines &&
           a.drop_cap_lines == b.drop_cap_lines && a.tables_refused == b.tables_refused &&
           a.tables_overset == b.tables_overset && a.table_chunks == b.table_chunks &&
           a.table_chunk_row_flags == b.table_chunk_row_flags &&
           a.table_placement_sum == b.table_placement_sum;
}

StoryCounters counters(const StoryLayout& layout) {
    StoryCounters c;
    c.keep_pulled_lines = layout.keep_pulled_lines;
    c.keep_unmet = layout.keep_unmet;
    c.vj_applied = layout.vj_applied;
    c.vj_unconverged = layout.vj_unconverged;
    c.vj_iterations = layout.vj_iterations;
    c.items_kind0 = layout.items_kind0;
    c.items_kind1 = layout.items_kind1;
    c.items_kind2 = layout.items_kind2;
    c.hyphenated_lines = layout.hyphenated_lines;
    c.justified_lines = layout.justified_lines;
    c.drop_cap_lines = layout.drop_cap_lines;
    c.tables_refused = layout.tables_refused;
    c.tables_overset = layout.tables_overset;
    c.table_chunks = layout.table_chunks;
    c.table_chunk_row_flags = layout.table_chunk_row_flags;
    c.table_placement_sum = layout.table_placement_sum;
    return c;
}

bool string_in_list(const char* const* list, const std::string& text) {
    if (!list) return false;
    for (; *list; ++list)
        if (text == *list) return true;
    return false;
}

}  // namespace idml::proxy
