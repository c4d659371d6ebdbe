#include "text/story/paragraph_starts.h"

#include <algorithm>

#include "text/composer/para_override_text.h"

namespace idml::proxy {

std::vector<std::uint64_t> paragraph_starts(const std::vector<RangeContext>& contexts,
                                            const std::vector<std::uint64_t>& context_offsets,
                                            std::uint64_t paragraph_count) {
    std::vector<std::uint64_t> starts(paragraph_count, 0);
    std::vector<bool> marked(paragraph_count, false);
    const std::size_t walked = std::min(contexts.size(), context_offsets.size());
    for (std::size_t i = 0; i < walked; ++i) {
        const std::uint64_t p = contexts[i].paragraph;
        if (p >= paragraph_count || marked[p]) continue;
        starts[p] = context_offsets[i];
        marked[p] = true;
    }
    const std::uint64_t last_context = walked > 0 ? context_offsets[walked - 1] : 0;
    for (std::size_t p = paragraph_count; p-- > 0;) {
        if (marked[p]) continue;
        starts[p] = p + 1 < paragraph_count ? starts[p + 1] : last_context;
    }
    return starts;
}

std::size_t index_at_or_before(const std::vector<std::uint64_t>& sorted_offsets,
                               std::uint64_t x) {
    const auto after = std::upper_bound(sorted_offsets.begin(), sorted_offsets.end(), x);
    if (after == sorted_offsets.begin()) return 0;
    return static_cast<std::size_t>(after - sorted_offsets.begin()) - 1;
}

std::size_t paragraph_of_offset(const std::vector<RangeContext>& contexts,
                                const std::vector<std::uint64_t>& context_offsets,
                                std::uint64_t paragraph_count, std::uint64_t x) {
    return index_at_or_before(paragraph_starts(contexts, context_offsets, paragraph_count), x);
}

FrameParagraphs frame_paragraphs(const StoryLayout& layout, const FrameText& frame,
                                 bool return_mode) {
    FrameParagraphs result;
    const std::size_t n = layout.paragraphs.size();
    if (n == 0) return result;
    const std::vector<std::uint64_t>& starts = layout.paragraph_starts;
    const std::size_t b = index_at_or_before(starts, frame.start);
    std::uint64_t last_byte = frame.start;
    for (const FrameTextRun& run : frame.runs)
        if (run.end != 0) last_byte = std::max(last_byte, run.end - 1);
    const std::size_t c = index_at_or_before(starts, last_byte);
    if (b >= n) return result;
    // The paragraph after the frame's last one rides along: the frame's last line may end it.
    const std::size_t e = std::max(b, std::min(c + 1, n - 1));
    if (return_mode) {
        bool noted = false;
        for (std::size_t p = b; p <= e && !noted; ++p) noted = !layout.paragraphs[p].break_note.empty();
        if (!noted) return result;
    }
    result.any = true;
    result.first = b;
    result.last = e;
    result.starts_inside = b < starts.size() && frame.start > starts[b];
    return result;
}

void drop_frame_start_members(svgscene::AreaParaOverride& override_record) {
    override_record.drop_cap_characters.reset();
    override_record.drop_cap_lines.reset();
    override_record.drop_cap_detail.reset();
    override_record.second_break_before.reset();
}

std::string frame_para_overrides(const StoryLayout& layout, const FrameText& frame,
                                 bool return_mode) {
    const FrameParagraphs span = frame_paragraphs(layout, frame, return_mode);
    if (!span.any) return {};
    std::vector<svgscene::AreaParaOverride> overrides;
    overrides.reserve(span.last - span.first + 1);
    for (std::size_t p = span.first; p <= span.last; ++p) {
        if (return_mode) {
            ResolvedParaAttrs copy = layout.paragraphs[p];
            copy.break_note.clear();
            overrides.push_back(copy.para_override());
        } else {
            overrides.push_back(layout.paragraphs[p].para_override());
        }
    }
    if (span.starts_inside) drop_frame_start_members(overrides.front());
    return svgscene::encode_para_overrides(overrides);
}

}  // namespace idml::proxy
