#include "projection/long_documents/running_headers.h"

#include <algorithm>

#include "projection/long_documents/spread_boxes.h"

namespace idml::proxy {

namespace {

// The text frames of a spread whose centre lies on the page, in item order, groups entered in
// place.
std::vector<TextFrameModel> frames_on_page(const PageItemModel& spread, const Rect& page) {
    std::vector<TextFrameModel> out;
    std::vector<std::vector<PageItemModel>> stack{spread.child_items()};
    std::vector<std::size_t> next{0};
    while (!stack.empty()) {
        if (next.back() >= stack.back().size()) {
            stack.pop_back();
            next.pop_back();
            continue;
        }
        const PageItemModel item = stack.back()[next.back()++];
        if (item.kind() == kGroupItem) {
            stack.push_back(item.child_items());
            next.push_back(0);
        } else if (item.kind() == kTextFrameItem) {
            if (centre_inside(box_in_spread(item, item.path_bounds()), page))
                out.emplace_back(item);
        }
    }
    return out;
}

std::string without_trailing_breaks(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

std::uint64_t run_start(const StoryLayout& layout, std::size_t run) {
    return run < layout.run_starts.size() ? layout.run_starts[run] : layout.text_length();
}

// The paragraph's style: that of the first run starting in [r, t).
std::string paragraph_style_at(DocModel& model, const StoryLayout& layout, std::uint64_t r,
                               std::uint64_t t) {
    const auto first = std::lower_bound(layout.run_starts.begin(), layout.run_starts.end(), r);
    const auto index = static_cast<std::size_t>(first - layout.run_starts.begin());
    if (index >= layout.runs.size() || run_start(layout, index) >= t) return {};
    return run_style_names(model, layout, index).paragraph;
}

// Paragraph mode over the frame's range [l, m).
bool match_paragraphs(DocModel& model, const StoryLayout& layout, std::uint64_t l, std::uint64_t m,
                      const RunningHeaderQuery& q, std::string& result) {
    const std::vector<std::uint64_t>& starts = layout.paragraph_starts;
    const std::uint64_t length = layout.text_length();
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::uint64_t r = starts[i];
        if (r < l || r >= m) continue;
        const std::uint64_t t = i + 1 < starts.size() ? starts[i + 1] : length;
        if (paragraph_style_at(model, layout, r, t) != q.style_name) continue;
        const std::uint64_t end = std::min(t, length);
        result = without_trailing_breaks(r < end ? layout.text.substr(r, end - r) : std::string());
        if (!q.last_on_page) return true;
    }
    return false;
}

// Character mode over the frame's range [l, m).
bool match_character_runs(DocModel& model, const StoryLayout& layout, std::uint64_t l,
                          std::uint64_t m, const RunningHeaderQuery& q, std::string& result) {
    const std::size_t count = std::min(layout.runs.size(), layout.run_starts.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t s = layout.run_starts[i];
        if (s < l || s >= m) continue;
        if (run_style_names(model, layout, i).character != q.style_name) continue;
        std::string joined = layout.runs[i].text;
        std::size_t j = i + 1;
        for (; j < count && layout.run_starts[j] < m; ++j) {
            if (run_style_names(model, layout, j).character != q.style_name) break;
            joined += layout.runs[j].text;
        }
        result = without_trailing_breaks(std::move(joined));
        if (!q.last_on_page) return true;
        i = j - 1;
    }
    return false;
}

}  // namespace

RunStyleNames run_style_names(DocModel& model, const StoryLayout& layout, std::size_t run) {
    RunStyleNames names;
    if (run >= layout.runs.size() || !layout.has_story_part()) return names;
    const auto part = static_cast<std::int32_t>(layout.story_part);
    const StoryRun& r = layout.runs[run];
    if (const svgscene::Node* p = r.paragraph_range ? model.node_at(part, r.paragraph_range) : nullptr)
        names.paragraph = p->attr("AppliedParagraphStyle");
    if (const svgscene::Node* c = r.character_range ? model.node_at(part, r.character_range) : nullptr)
        names.character = c->attr("AppliedCharacterStyle");
    return names;
}

std::string running_header_on_page(DocModel& model, const PageModel& page,
                                   const PageItemModel& spread, const RunningHeaderQuery& query,
                                   const StoryLayoutLookup& layouts, bool& resolved) {
    resolved = false;
    if (!page.resolves() || !spread.resolves() || query.style_name.empty()) return {};
    const Rect page_box = page_box_in_spread(page);
    if (!positive_box(page_box)) return {};
    resolved = true;
    std::string result;
    for (const TextFrameModel& frame : frames_on_page(spread, page_box)) {
        const std::optional<StoryModel> story = frame.parent_story();
        if (!story) continue;
        const StoryLayout* layout = layouts ? layouts(story->attr("Self")) : nullptr;
        if (!layout || !layout->composed) continue;
        const std::uint64_t index = layout->frame_index(frame.attr("Self"));
        if (index >= layout->frames.size()) continue;
        const FrameLayout& f = layout->frames[index];
        const std::uint64_t l = f.text_start;
        const std::uint64_t m = l + f.length();
        const bool found = query.paragraph_mode
                               ? match_paragraphs(model, *layout, l, m, query, result)
                               : match_character_runs(model, *layout, l, m, query, result);
        if (found) return result;
    }
    return result;
}

}  // namespace idml::proxy
