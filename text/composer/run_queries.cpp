// Range queries over the run list behind the rich-text hooks.
#include "text/composer/run_queries.h"

#include "text/composer/annotations.h"
#include "text/composer/area_text_scan.h"

namespace svgscene {

bool plain_range_check(const RunListView& view, std::size_t start, std::size_t end) {
    for (const RunPiece& piece : runs_overlapping(*view.bounds, start, end)) {
        if (piece.run >= view.runs->size()) continue;
        const AreaRun& run = (*view.runs)[piece.run];
        const AreaFont& f = run.font;
        if (run.inline_object || f.optical_kerning || f.case_transform != 0 || f.small_caps ||
            f.kern_value != 0 || annotation_has_content(f.annotation))
            return false;
    }
    return true;
}

bool fill_run_key(const RunListView& view, std::size_t start, std::size_t end, AreaRunKey& key) {
    key.valid = false;
    key.fonts.clear();
    for (const RunPiece& piece : runs_overlapping(*view.bounds, start, end)) {
        if (piece.run >= view.runs->size()) continue;
        const AreaRun& run = (*view.runs)[piece.run];
        if (run.inline_object) return false;
        key.fonts.emplace_back(piece.start - start, run.font);
    }
    return true;
}

AreaFont font_at_offset(const AreaStyleHooks& hooks, std::size_t offset) {
    return hooks.font_at ? hooks.font_at(offset) : AreaFont{};
}

}  // namespace svgscene
