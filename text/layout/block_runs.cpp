#include "text/layout/block_runs.h"

#include "svgscene/core/perf_scope.h"
#include "text/story/memo_resolution.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

void resolve_block_runs(DocModel& model, std::int32_t story_part, const text_detail::FlatBlock& block,
                        std::uint64_t paragraph_count, std::vector<ResolvedParaAttrs>& paragraphs,
                        std::vector<StoryRun>& runs) {
    const svgscene::ScopedPerf trace("idml: resolve story runs");
    // The story's memo when the caller installed one for it; else one for this call.
    const StyleMemoScope memo(model, story_part);
    const std::size_t count = block.paragraphs.size();
    for (std::size_t p = 0; p < count; ++p) {
        const text_detail::FlatParagraph& flat = block.paragraphs[p];
        const PartNodeRef paragraph_ref{story_part, flat.paragraph_range};
        const std::size_t first_run = runs.size();
        for (const text_detail::FlatRun& source : flat.runs) {
            StoryRun run;
            run.text = source.text;
            run.attrs = memo_text_attrs(model, paragraph_ref, {story_part, source.character_range});
            run.paragraph = paragraph_count + p;
            run.paragraph_range = flat.paragraph_range;
            run.character_range = source.character_range;
            run.content = source.content;
            run.footnote = source.footnote;
            run.anchored_item = source.anchored_item;
            run.variable = source.variable;
            run.placeholder = source.placeholder;
            run.link_source = source.link_source;
            run.hidden_text = source.hidden_text;
            run.note = source.note;
            run.change = source.change;
            runs.push_back(std::move(run));
        }
        const bool has_runs = runs.size() > first_run;
        const PartNodeRef first_character =
            has_runs ? PartNodeRef{story_part, runs[first_run].character_range} : PartNodeRef{-1, 0};
        const double size = has_runs ? runs[first_run].attrs.point_size : 12;
        ResolvedParaAttrs attrs = memo_para_attrs(model, paragraph_ref, first_character, size);
        attrs.continues_after_table = flat.continues_after_table;
        if (p > 0) attrs.break_note = block.paragraphs[p - 1].break_type;
        paragraphs.push_back(std::move(attrs));

        if (p + 1 == count) continue;
        // The line feed that ends the paragraph rides on its last run; an empty paragraph gets
        // a run of its own for it.
        if (!has_runs) {
            StoryRun feed;
            feed.paragraph = paragraph_count + p;
            feed.paragraph_range = flat.paragraph_range;
            feed.attrs = memo_text_attrs(model, paragraph_ref, {-1, 0});
            runs.push_back(std::move(feed));
        }
        StoryRun& last = runs.back();
        last.text.push_back('\n');
        last.ends_paragraph = true;
        last.break_node = flat.break_node;
    }
}

}  // namespace idml::proxy
