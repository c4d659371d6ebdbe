#include "text/layout/footnote_placement.h"

#include <algorithm>
#include <map>
#include <memory>

#include "idml/model/doc_model.h"
#include "idml/model/page_numbering.h"
#include "idml/model/paragraphs.h"
#include "text/layout/cell_pages.h"
#include "text/layout/single_area_text.h"
#include "text/layout/story_runs.h"
#include "text/story/flat_blocks.h"
#include "text/story/list_markers.h"
#include "text/story/wrap_obstacles.h"

namespace idml::proxy {

namespace {

constexpr double kUnboundedHeight = 10'000'000;
constexpr double kFitTolerance = 1e-6;

double rule_room(const FootnoteOptions& options) {
    return options.rule_on ? std::max(options.rule_offset, 0.0) + options.rule_line_weight : 0.0;
}

// The section number of each page Self, built once per placement.
class SectionKeys {
public:
    explicit SectionKeys(DocModel& document) : document_(document) {}
    std::string key(const std::string& page_self) {
        if (!built_) {
            built_ = true;
            std::vector<PageItemModel> pages;
            for (const SpreadModel& spread : document_.spreads())
                for (const PageModel& page : spread.pages()) pages.push_back(page);
            const std::vector<PageFolio> folios = page_numbers_for(document_, pages);
            for (std::size_t i = 0; i < pages.size() && i < folios.size(); ++i)
                sections_.emplace(pages[i].attr("Self"), folios[i].section);
        }
        const auto it = sections_.find(page_self);
        return std::to_string(it == sections_.end() ? -1 : it->second);
    }

private:
    DocModel& document_;
    bool built_ = false;
    std::map<std::string, std::int32_t> sections_;
};

}  // namespace

void compose_footnote(DocModel& document, std::int32_t part, const PageItemModel& note,
                      double width, const svgscene::AreaMeasureFn& measure,
                      const FootnoteOptions& options, FootnoteLayout& record) {
    record.text.clear();
    record.run_starts.clear();
    record.runs.clear();
    record.paragraphs.clear();
    record.lines.clear();
    record.composed_height = 0;
    const svgscene::Node* node = note.node();
    if (!node) return;
    StoryLedger ledger;
    std::vector<text_detail::FlatParagraph> paragraphs;
    for (const text_detail::FlatBlock& block : text_detail::flatten_blocks(*node, ledger))
        if (!block.is_table)
            paragraphs.insert(paragraphs.end(), block.paragraphs.begin(), block.paragraphs.end());
    resolve_story_runs(document, part, paragraphs, 0, record.paragraphs, record.runs, nullptr,
                       true, nullptr);
    if (!record.paragraphs.empty()) {
        std::string m = record.note_marker;
        const bool starts_with_separator =
            !record.runs.empty() &&
            record.runs.front().text.compare(0, options.separator_text.size(),
                                             options.separator_text) == 0;
        if (!options.separator_text.empty() && !starts_with_separator) m += options.separator_text;
        auto marker = std::make_shared<ListMarker>();
        marker->has_tab = m.find('\t') != std::string::npos;
        m.erase(std::remove(m.begin(), m.end(), '\t'), m.end());
        marker->text = m;
        marker->alignment = "l";
        marker->number = record.number;
        if (!record.runs.empty()) marker->attrs = record.runs.front().attrs;
        if (!marker->text.empty() || marker->has_tab) {
            ResolvedParaAttrs& first = record.paragraphs.front();
            first.marker_width = measure ? measure(marker->text, marker->attrs.area_font()) : 0;
            first.list_marker = std::move(marker);
        }
    }
    record.run_starts.push_back(0);
    for (const StoryRun& run : record.runs) {
        record.text += run.text;
        record.run_starts.push_back(record.text.size());
    }
    if (record.runs.empty() || !measure) return;
    (void)compose_single_area(record.runs, record.paragraphs,
                              Rect{0, 0, width > 0 ? width : 1, kUnboundedHeight}, measure, {},
                              record.lines);
    for (const LayoutLine& line : record.lines)
        record.composed_height = std::max(record.composed_height, line.bottom());
}

std::pair<std::int32_t, std::string> page_of_frame(DocModel& document, const PartNodeRef& frame) {
    SpreadModel spread;
    PageModel page;
    if (!page_at_frame_centre(document, frame, spread, page)) return {frame.part, {}};
    return {frame.part, page.attr("Self")};
}

FootnotePlacement place_footnotes(DocModel& document, const svgscene::AreaMeasureFn& measure,
                                  const StoryLayout& layout, const FootnoteOptions& options) {
    FootnotePlacement out;
    if (layout.cells.empty()) return out;
    out.heights.assign(layout.cells.size(), 0.0);
    const auto part = static_cast<std::int32_t>(layout.story_part);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> notes;  // (offset, element)
    for (std::size_t r = 0; r < layout.runs.size(); ++r)
        if (layout.runs[r].footnote != 0 && r < layout.run_starts.size())
            notes.emplace_back(layout.run_starts[r], layout.runs[r].footnote);
    if (notes.empty()) return out;

    const double free_above = layout.runs.empty() ? auto_leading(0)
                                                  : auto_leading(layout.runs.front().attrs.point_size);
    const std::string& mode = options.restart_numbering;
    const bool restarts =
        mode == "PageRestart" || mode == "SpreadRestart" || mode == "SectionRestart";
    std::map<std::string, std::pair<std::int32_t, std::string>> pages;  // by frame Self
    SectionKeys sections(document);
    std::string previous_key;
    bool keyed = false;
    std::int32_t n = options.start_at;
    std::size_t c = 0;
    std::uint64_t k = 0;
    double u = 0;
    auto room_of = [&](std::size_t cell) {
        const double trim = cell < layout.cell_trims.size() ? layout.cell_trims[cell] : 0.0;
        return layout.cells[cell].height + trim - free_above;
    };
    for (std::size_t i = 0; i < notes.size(); ++i, ++n) {
        FootnoteLayout record;
        record.note = {part, notes[i].second};
        record.index = i;
        record.offset = notes[i].first;
        const std::uint64_t o = record.offset;
        std::int64_t p = -1;
        for (std::size_t s = 0; s < layout.cell_spans.size(); ++s) {
            const CellSpan& span = layout.cell_spans[s];
            if (!span.has_text || span.start > o) continue;
            p = static_cast<std::int64_t>(s);
            if (span.end > o) break;
        }
        if (p < 0) {
            record.number = n;
            record.reference_marker = footnote_marker_text(options, n, true);
            record.note_marker = footnote_marker_text(options, n, false);
            record.overset = true;
            ++out.overset;
            out.footnotes.push_back(std::move(record));
            continue;
        }
        const auto cell_p = static_cast<std::size_t>(p);
        if (restarts) {
            const PartNodeRef frame = layout.cells[cell_p].frame_ref;
            const PageItemModel frame_item(&document, frame.part, frame.node);
            const std::string self = frame_item.attr("Self");
            auto found = pages.find(self);
            if (found == pages.end()) found = pages.emplace(self, page_of_frame(document, frame)).first;
            const auto& [page_part, page_self] = found->second;
            std::string key;
            if (mode == "PageRestart") key = std::to_string(page_part) + "/" + page_self;
            else if (mode == "SpreadRestart") key = std::to_string(page_part);
            else key = sections.key(page_self);
            if (keyed && key != previous_key) n = options.start_at;
            previous_key = key;
            keyed = true;
        }
        record.number = n;
        record.reference_marker = footnote_marker_text(options, n, true);
        record.note_marker = footnote_marker_text(options, n, false);
        if (c < cell_p) {
            c = cell_p;
            k = 0;
            u = 0;
        }
        const PageItemModel element(&document, part, notes[i].second);
        if (!element.resolves()) {
            record.overset = true;
            ++out.overset;
            out.footnotes.push_back(std::move(record));
            continue;
        }
        while (true) {
            compose_footnote(document, part, element, layout.cells[c].width, measure, options,
                             record);
            const double space = k > 0 ? options.space_between : rule_room(options) + options.spacer;
            const double need = u + space + record.composed_height;
            if (need <= room_of(c) + kFitTolerance) {
                record.cell = static_cast<std::int32_t>(c);
                record.frame = layout.cells[c].frame;
                record.first_in_cell = k == 0;
                if (cell_p < c) {
                    record.moved = true;
                    ++out.moved;
                }
                ++k;
                u = need;
                break;
            }
            if (c + 1 >= layout.cells.size()) {
                record.overset = true;
                ++out.overset;
                break;
            }
            ++c;
            k = 0;
            u = 0;
        }
        out.footnotes.push_back(std::move(record));
    }

    // With end-of-story placement the last text cell's footnotes follow its last line.
    std::int64_t last_cell = -1;
    double last_bottom = 0;
    if (options.eos_placement) {
        for (const FrameLayout& frame : layout.frames)
            for (const LayoutLine& line : frame.lines) last_cell = std::max<std::int64_t>(last_cell, line.cell);
        for (const FrameLayout& frame : layout.frames)
            for (const LayoutLine& line : frame.lines)
                if (line.cell == last_cell) last_bottom = std::max(last_bottom, line.bottom());
    }
    for (std::size_t j = 0; j < layout.cells.size(); ++j) {
        std::vector<std::size_t> held;
        for (std::size_t f = 0; f < out.footnotes.size(); ++f)
            if (out.footnotes[f].cell == static_cast<std::int32_t>(j) && !out.footnotes[f].overset)
                held.push_back(f);
        if (held.empty()) continue;
        const LayoutCell& cell = layout.cells[j];
        double s = rule_room(options) + options.spacer +
                   static_cast<double>(held.size() - 1) * options.space_between;
        for (std::size_t f : held) s += out.footnotes[f].composed_height;
        out.heights[j] = s;
        const double trim = j < layout.cell_trims.size() ? layout.cell_trims[j] : 0.0;
        double top = cell.y + cell.height + trim - s;
        if (options.eos_placement && static_cast<std::int64_t>(j) == last_cell)
            top = std::max(cell.y, std::min(last_bottom, top));
        FootnoteArea area;
        area.id = static_cast<std::int32_t>(out.areas.size());
        area.cell = static_cast<std::uint32_t>(j);
        area.frame = static_cast<std::uint32_t>(std::max(cell.frame, 0));
        area.x = cell.x;
        area.top = top;
        area.width = cell.width;
        area.height = s;
        area.first_footnote = held.front();
        area.footnote_count = held.size();
        if (options.rule_on) {
            area.rule_on = true;
            area.rule_y = top + options.spacer + std::max(options.rule_offset, 0.0) +
                          options.rule_line_weight / 2;
            area.rule_x0 = cell.x + options.rule_left_indent;
            area.rule_x1 = area.rule_x0 + options.rule_width;
            area.rule_weight = options.rule_line_weight;
            area.rule_color = options.rule_color;
            area.rule_tint = options.rule_tint;
        } else {
            area.rule_color = "Color/Black";
        }
        double y = top + options.spacer + rule_room(options);
        for (std::size_t h = 0; h < held.size(); ++h) {
            FootnoteLayout& note = out.footnotes[held[h]];
            if (h > 0) y += options.space_between;
            note.area = area.id;
            note.x = cell.x;
            note.y = y;
            note.width = cell.width;
            note.height = note.composed_height;
            for (LayoutLine& line : note.lines) {
                line.x += cell.x;
                line.list_marker_x += cell.x;
                line.baseline += y;
                line.cell = static_cast<std::int32_t>(j);
                line.frame = cell.frame;
                line.column = cell.column;
            }
            y += note.composed_height;
        }
        out.areas.push_back(std::move(area));
    }
    return out;
}

}  // namespace idml::proxy
