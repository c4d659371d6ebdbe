#include "text/story/story_layout_queries.h"

#include <algorithm>

#include "idml/model/doc_model.h"
#include "idml/package/xml_text.h"

namespace idml::proxy {

std::uint64_t StoryLayout::frame_index(const std::string& self) const {
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (frames[i].frame_self == self) return i;
    return frames.size();
}

bool StoryLayout::story_offset(std::uint64_t frame, std::uint64_t offset,
                               std::uint64_t& out) const {
    if (frame >= frames.size()) return false;
    const FrameLayout& f = frames[frame];
    if (offset > f.length()) return false;
    out = f.text_start + offset;
    return true;
}

namespace {

// The run that holds `offset`: the last one starting strictly before it; else the first with
// text.
std::size_t run_at(const StoryLayout& layout, std::uint64_t offset) {
    const std::size_t count = layout.runs.size();
    // run_starts is sorted: the runs starting before offset are a prefix.
    const auto first_not_before =
        std::lower_bound(layout.run_starts.begin(), layout.run_starts.begin() + count, offset);
    const auto before = static_cast<std::size_t>(first_not_before - layout.run_starts.begin());
    if (before > 0) {
        // Empty runs share their start with the next run; the last start below offset wins.
        return before - 1;
    }
    for (std::size_t i = 0; i < count; ++i)
        if (layout.runs[i].length() != 0) return i;
    return count - 1;
}

std::string raw_text_of(const svgscene::Node& content) {
    std::string raw;
    for (const svgscene::Node& child : content.children)
        if (child.kind == svgscene::NodeKind::text) raw += child.raw;
    return raw;
}

}  // namespace

StoryPosition locate_story_offset(DocModel& model, const StoryLayout& layout,
                                  std::uint64_t offset) {
    StoryPosition pos;
    if (layout.runs.empty() || layout.run_starts.size() < layout.runs.size() + 1) return pos;
    offset = std::min<std::uint64_t>(offset, layout.text_length());
    pos.offset = offset;

    std::size_t r = run_at(layout, offset);
    {
        const StoryRun& run = layout.runs[r];
        if (run.ends_paragraph && r + 1 < layout.runs.size() &&
            offset >= layout.run_starts[r] + run.length())
            ++r;
    }
    const StoryRun& run = layout.runs[r];
    const std::uint64_t start = layout.run_starts[r];
    const std::uint64_t len = run.length();
    const std::uint64_t visible = run.ends_paragraph && len > 0 ? len - 1 : len;
    const std::uint64_t d = offset >= start ? offset - start : 0;

    pos.run = r;
    pos.paragraph = run.paragraph;
    pos.paragraph_range = run.paragraph_range;
    pos.character_range = run.character_range;
    pos.content = run.content;
    pos.content_offset = std::min(d, visible) + run.content_offset;
    if (run.ends_paragraph && d == visible) {
        pos.at_break = true;
        pos.break_node = run.break_node;
    }
    if (run.footnote != 0 && d < len) {
        pos.has_footnote = true;
        pos.footnote = run.footnote;
    }
    if (run.anchored_item != 0 && d < len) {
        pos.has_anchored = true;
        pos.anchored_item = run.anchored_item;
    }
    if (run.content != 0 && layout.has_story_part()) {
        if (const svgscene::Node* content =
                model.node_at(static_cast<std::int32_t>(layout.story_part), run.content))
            pos.raw_content_offset = raw_content_offset(raw_text_of(*content), pos.content_offset);
    }
    for (std::size_t i = 0; i < layout.frames.size(); ++i) {
        const FrameLayout& frame = layout.frames[i];
        if (frame.text_start > offset) break;
        const std::uint64_t end = frame.text_start + frame.length();
        const bool last = i + 1 == layout.frames.size();
        if (offset < end || (last && offset == end)) {
            pos.frame = i;
            pos.frame_offset = offset - frame.text_start;
            pos.in_frame = true;
            break;
        }
    }
    pos.ok = true;
    return pos;
}

std::uint64_t raw_content_offset(const std::string& raw, std::uint64_t decoded) {
    if (raw.empty() || decoded == 0) return 0;
    const std::size_t n = raw.size();
    std::uint64_t p = 0;
    std::uint64_t c = 0;
    while (true) {
        std::uint64_t width = 1;
        std::uint64_t counts = 1;
        if (raw[p] == '&' && p + 1 < n) {
            // A reference is at most 12 bytes long, ";" included.
            const std::size_t limit = std::min<std::size_t>(p + 12, n);
            const std::size_t semi = raw.find(';', p + 1);
            if (semi != std::string::npos && semi < limit) {
                const std::string reference = raw.substr(p, semi - p + 1);
                const std::string text = xml_unescape(reference);
                if (text != reference) {
                    width = reference.size();
                    counts = text.size();
                }
            }
        }
        c += counts;
        if (decoded < c) return p;
        p += width;
        if (p >= n || c >= decoded) return p;
    }
}

}  // namespace idml::proxy
