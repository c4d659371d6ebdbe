#include "text/layout/cell_area_attrs.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include "text/composer/first_baseline.h"
#include "text/layout/baseline_grid.h"
#include "text/layout/frame_caches.h"
#include "text/layout/frame_grid.h"
#include "idml/model/story_frames.h"
#include "text/layout/wrap_obstacle_set.h"
#include "text/story/frame_option_codes.h"
#include "text/story/resolved_text_attrs.h"

namespace idml::proxy {

namespace {

struct PageRecord {
    Rect bounds;  // in spread coordinates
    std::uint32_t parity = 0;
    std::uint32_t ordinal = 0;
};

using PageStarts = std::map<std::int32_t, std::vector<PageRecord>>;

bool contains(const Rect& r, double x, double y) {
    return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

bool starts_on_page(const ResolvedParaAttrs& p) {
    // A break character that closed the previous paragraph speaks before the paragraph's own
    // StartParagraph.
    const std::string& kind = !p.break_note.empty() ? p.break_note : p.start_paragraph;
    return kind == "NextOddPage" || kind == "NextEvenPage" || kind == "NextPage";
}

// Every page of the document in spread order counts towards the ordinal; only the pages of the
// cells' spreads are recorded.
PageStarts page_starts(DocModel& model, const std::set<std::int32_t>& spreads) {
    PageStarts table;
    std::uint32_t ordinal = 0;
    for (const SpreadModel& spread : model.spreads()) {
        for (const PageModel& page : spread.pages()) {
            ++ordinal;
            if (spreads.count(spread.part) == 0) continue;
            table[spread.part].push_back(
                {page.bounds_in(spread), page_parity(model.page_name(page)), ordinal});
        }
    }
    return table;
}

bool has_grid_data(const PageItemModel& owner) {
    const svgscene::Node* node = owner.resolves() ? owner.node() : nullptr;
    return node && find_child(node, "GridDataInformation") != nullptr;
}

// A frame grid can only come from a frame-grid story or from grid data on the story or on one
// of the cells' frames; any other story skips the per-cell search.
bool story_may_have_frame_grid(DocModel& model, const StoryModel& story,
                               const std::vector<LayoutCell>& cells) {
    const TextFrameModel first = cells.empty()
                                     ? TextFrameModel()
                                     : TextFrameModel(&model, cells.front().frame_ref.part,
                                                      cells.front().frame_ref.node);
    const bool first_found = !cells.empty() && first.part >= 0 && first.resolves();
    if (effective_story_preference(model, story, first_found ? &first : nullptr).frame_type ==
        "FrameGridType")
        return true;
    if (has_grid_data(story)) return true;
    return std::any_of(cells.begin(), cells.end(), [&](const LayoutCell& cell) {
        return cell.frame_ref.part >= 0 &&
               has_grid_data(PageItemModel(&model, cell.frame_ref.part, cell.frame_ref.node));
    });
}

}  // namespace

std::uint32_t page_parity(const std::string& name) {
    if (name.empty()) return 0;
    for (char c : name)
        if (c < '0' || c > '9') return 0;
    return (name.back() - '0') % 2 == 1 ? 1 : 2;
}

PageModel page_under_cell(DocModel& model, const LayoutCell& cell) {
    if (cell.frame_ref.part < 0) return {};
    const double cx = cell.spread_bounds.x + cell.spread_bounds.width / 2;
    const double cy = cell.spread_bounds.y + cell.spread_bounds.height / 2;
    for (const SpreadModel& spread : model.spreads()) {
        if (spread.part != cell.frame_ref.part) continue;
        for (const PageModel& page : spread.pages())
            if (contains(page.bounds_in(spread), cx, cy)) return page;
        break;
    }
    return {};
}

void build_cell_area_attrs(
    DocModel& model, const std::vector<LayoutCell>& cells,
    const std::vector<ResolvedParaAttrs>& paragraphs, bool top_aligned,
    const std::shared_ptr<const std::vector<svgscene::AreaParaOverride>>& paragraph_overrides,
    const std::shared_ptr<const HyphenExceptions>& hyphen_exceptions,
    const svgscene::AreaFont& base_font, std::vector<svgscene::AreaAttrs>& out_attrs,
    std::uint64_t& wrapped_cells, const std::vector<std::uint8_t>* cell_flags,
    FirstBaselineStats* stats, bool vertical_chain, bool left_to_right, const StoryModel* story,
    std::vector<std::vector<std::string>>* obstacle_ids) {
    std::set<std::int32_t> spreads;
    for (const LayoutCell& cell : cells)
        if (cell.frame_ref.part >= 0) spreads.insert(cell.frame_ref.part);
    WrapObstacleSet obstacles;
    if (!spreads.empty()) {
        obstacles.beneath_only = text_wrap_beneath_only(model);
        wrap_obstacles_for_spreads(model, spreads, obstacles);
    }
    std::optional<GridPreferences> grid_preferences;
    std::map<std::int32_t, std::vector<PageBox>> page_boxes;
    if (std::any_of(paragraphs.begin(), paragraphs.end(),
                    [](const ResolvedParaAttrs& p) { return p.grid_alignment != 0; })) {
        grid_preferences = read_grid_preference(model);
        page_boxes = spread_page_boxes(model, spreads);
    }
    const bool frame_grids = story && story_may_have_frame_grid(model, *story, cells);
    std::optional<PageStarts> starts;
    if (std::any_of(paragraphs.begin(), paragraphs.end(), starts_on_page))
        starts = page_starts(model, spreads);

    const double size = base_font.size > 0 ? base_font.size : 12;
    const double leading = std::round(size * 1.2 * 100) / 100;
    const std::string align = paragraphs.empty()
                                  ? std::string("l")
                                  : justification_code(paragraphs.front().justification);

    out_attrs.clear();
    out_attrs.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const LayoutCell& cell = cells[i];
        svgscene::AreaAttrs a;
        a.vertical = vertical_chain;
        a.vertical_rl = left_to_right;
        a.font = base_font;
        a.leading = leading;
        a.align = align;
        a.has_tab_interval = true;
        a.tab_interval = 36;

        const TextFrameOptions options = cached_frame_options(model, cell.frame_ref);
        a.valign = top_aligned ? "top" : vertical_align_word(options.vertical_justification);
        a.first_baseline = first_baseline_code(options.first_baseline_offset);
        a.first_baseline_min = options.minimum_first_baseline_offset;
        a.vjustify_limit = options.vertical_threshold;
        if (stats) {
            if (a.first_baseline != 0) {
                ++stats->with_model;
                bool estimated = false;
                (void)svgscene::first_baseline_offset(a.first_baseline, a.first_baseline_min,
                                                      base_font, base_font.size, leading,
                                                      &estimated);
                if (estimated) ++stats->estimated;
            }
            if (options.ignore_wrap) ++stats->ignoring_wrap;
        }

        a.shared_para_overrides = paragraph_overrides;
        a.hyphen_exceptions = hyphen_exceptions;
        a.first_column = cell.column == 0;
        a.flag_b = !cell_flags || i >= cell_flags->size() || (*cell_flags)[i] != 0;

        if (starts) {
            const auto found = starts->find(cell.frame_ref.part);
            if (found != starts->end()) {
                const double cx = cell.spread_bounds.x + cell.spread_bounds.width / 2;
                const double cy = cell.spread_bounds.y + cell.spread_bounds.height / 2;
                for (const PageRecord& page : found->second) {
                    if (!contains(page.bounds, cx, cy)) continue;
                    a.value_a = page.parity;
                    a.value_b = page.ordinal;
                    break;
                }
            }
        }

        std::vector<std::string> ids;
        if (!options.ignore_wrap) {
            const auto list = obstacles.obstacles.find(cell.frame_ref.part);
            if (list != obstacles.obstacles.end()) {
                WrapExclusions exclusions;
                add_cell_obstacles(cell, list->second, obstacles, exclusions,
                                   obstacle_ids ? &ids : nullptr);
                for (const Rect& r : exclusions.rects)
                    a.wrap_shapes.push_back({r.x, r.y, r.width, r.height});
            }
        }
        if (!a.wrap_shapes.empty()) ++wrapped_cells;

        if (frame_grids) {
            const FrameGrid grid =
                frame_grid_for_cell(model, cell.frame_ref, *story, page_under_cell(model, cell));
            if (grid.has_grid)
                a.layout_grid = {true, grid.character_pitch, grid.line_pitch, grid.character_size,
                                 grid.alignment};
        }

        if (grid_preferences) {
            const auto boxes = page_boxes.find(cell.frame_ref.part);
            static const std::vector<PageBox> kNoPages;
            const BaselineGrid grid = baseline_grid_for_cell(
                model, cell, *grid_preferences,
                boxes == page_boxes.end() ? kNoPages : boxes->second);
            if (grid.has_grid) {
                a.has_baseline_grid = true;
                a.grid_start = grid.origin;
                a.grid_increment = grid.increment;
            }
        }
        if (obstacle_ids) obstacle_ids->push_back(std::move(ids));
        out_attrs.push_back(std::move(a));
    }
}

}  // namespace idml::proxy
