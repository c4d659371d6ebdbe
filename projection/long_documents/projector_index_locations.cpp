// The pages the index's page references cover in the laid-out document, and their rows for the
// Index palette (members of ProxyProjector).
#include <algorithm>

#include "idml/model/paragraphs.h"
#include "projection/long_documents/anchor_locations.h"
#include "projection/long_documents/long_document_tables.h"
#include "projection/spreads/proxy_projector.h"

namespace idml::proxy {

namespace {

const PageReferenceMark* marker_of(const StoryLayout& layout, std::uint64_t key) {
    for (const PageReferenceMark& m : layout.page_references)
        if (m.node == key) return &m;
    return nullptr;
}

using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

std::size_t range_holding(const Ranges& ranges, std::uint64_t u) {
    for (std::size_t j = 0; j < ranges.size(); ++j)
        if (ranges[j].first <= u && u <= ranges[j].second) return j;
    return 0;
}

// What the last page of a reference depends on, beyond its own page.
struct PlacementInputs {
    DocModel& model;
    const PageRectTable& table;
    const std::vector<PageModel>& pages;
    const StoryLayout& layout;
};

std::int32_t page_at_offset(const PlacementInputs& in, std::uint64_t offset) {
    return page_index_of_offset(in.model, in.table, in.layout, offset, in.pages);
}

std::int32_t last_page_of(const PlacementInputs& in, const IndexPageReference& ref,
                          std::uint64_t u, std::int32_t w) {
    const std::int32_t last_in_document = static_cast<std::int32_t>(in.pages.size()) - 1;
    switch (ref.type) {
        case kToNextStyleChange: {
            const Ranges ranges = line_ranges(in.layout);
            std::size_t j = range_holding(ranges, u);
            const std::vector<Paragraph> paragraphs = in.model.story_by_self(ref.story).paragraphs();
            if (j < paragraphs.size()) {
                const std::string& style = paragraphs[j].paragraph_style;
                while (j + 1 < ranges.size() && j + 1 < paragraphs.size() &&
                       paragraphs[j + 1].paragraph_style == style)
                    ++j;
            }
            const std::int32_t page = page_at_offset(in, ranges[std::min(j, ranges.size() - 1)].second);
            return page > w ? page : w;
        }
        case kToEndOfStory:
            for (auto f = in.layout.frames.rbegin(); f != in.layout.frames.rend(); ++f)
                if (f->length() > 0) {
                    const std::int32_t page = page_index_of_self(in.model, in.table, f->frame_self, in.pages);
                    return page >= 0 ? page : w;
                }
            return w;
        case kToEndOfDocument: return last_in_document;
        case kToEndOfSection: {
            const PageItemModel section = in.model.section_of_page(in.pages[static_cast<std::size_t>(w)]);
            std::int32_t last = w;
            while (last < last_in_document &&
                   in.model.section_of_page(in.pages[static_cast<std::size_t>(last) + 1]) == section)
                ++last;
            return last;
        }
        case kForNextNParagraphs: {
            const Ranges ranges = line_ranges(in.layout);
            const std::uint64_t n = ref.limit <= 0 ? 1 : static_cast<std::uint64_t>(ref.limit);
            const std::uint64_t g = range_holding(ranges, u) + n;
            const std::size_t end_range = g - 1 < ranges.size() ? g - 1 : ranges.size() - 1;
            const std::int32_t page = page_at_offset(in, ranges[end_range].second);
            return page >= 0 ? page : w;
        }
        case kForNextNPages: {
            // In 64 bits: the file's limit may be as large as a 32-bit number goes.
            const std::int64_t candidate = ref.limit <= 0 ? w : std::int64_t{w} + ref.limit - 1;
            return static_cast<std::int32_t>(std::min<std::int64_t>(candidate, last_in_document));
        }
        default: return w;
    }
}

}  // namespace

const IndexModel& ProxyProjector::index_model(DocModel& model) {
    return long_document_tables().index.get(model,
                                            [](DocModel& m) { return read_index_model(m, true); });
}

std::vector<IndexMarkerPlacement> ProxyProjector::index_marker_placements(DocModel& model) {
    std::vector<IndexMarkerPlacement> placements;
    const IndexModel& index = index_model(model);
    if (index.page_references.empty()) return placements;
    const PageRectTable& table = ensure_page_rects(model);
    const std::vector<PageModel> pages = model.pages();
    for (const IndexPageReference& ref : index.page_references) {
        IndexMarkerPlacement& p = placements.emplace_back();
        p.self = ref.self;
        const StoryLayout* layout = story_layout(ref.story);
        if (!layout || !layout->composed) continue;
        const PageReferenceMark* marker = marker_of(*layout, ref.node);
        if (!marker) continue;
        const PlacementInputs in{model, table, pages, *layout};
        const std::int32_t w = page_at_offset(in, marker->offset);
        if (w < 0) continue;
        p.first = w;
        p.placed = true;
        p.last = std::max(w, last_page_of(in, ref, marker->offset, w));
    }
    return placements;
}

std::vector<IndexMarkerLocation> ProxyProjector::index_marker_locations(DocModel& model) {
    std::vector<IndexMarkerLocation> rows;
    const IndexModel& index = index_model(model);
    if (index.page_references.empty()) return rows;
    const std::vector<IndexMarkerPlacement> placements = index_marker_placements(model);
    const std::vector<PageModel> pages = model.pages();
    const svgscene::AreaMeasureFn measure = area_measure();
    auto folio = [&](std::int32_t page) {
        return page >= 0 && static_cast<std::size_t>(page) < pages.size()
                   ? model.page_name(pages[static_cast<std::size_t>(page)])
                   : std::string{};
    };
    for (std::size_t i = 0; i < index.page_references.size(); ++i) {
        const IndexPageReference& ref = index.page_references[i];
        IndexMarkerLocation row;
        row.id = ref.self;
        row.num = ref.id;
        row.topic = ref.referenced_topic;
        row.type = ref.type_name;
        row.story = ref.story;
        if (const IndexTopic* topic = index.find_topic(ref.referenced_topic))
            row.path = index.topic_path(*topic);
        else
            row.orphan = true;
        if (const StoryLayout* layout = story_layout(ref.story)) {
            if (const PageReferenceMark* marker = marker_of(*layout, ref.node)) row.offset = marker->offset;
            // A marker the layout does not list gets the box of the story's first character.
            std::int32_t first = -1;
            const Rect box = text_range_box(
                model, *layout, row.offset,
                std::min<std::uint64_t>(layout->text_length(), row.offset + 1), measure, first);
            row.x = box.x;
            row.y = box.y;
            row.w = box.width;
            row.h = box.height;
        }
        const IndexMarkerPlacement& p = placements[i];
        if (p.placed) {
            row.page = p.first;
            row.folio = folio(p.first);
            if (p.last != p.first) row.endFolio = folio(p.last);
        } else {
            row.orphan = true;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace idml::proxy
