#include "text/layout/story_runs.h"

#include <algorithm>
#include <optional>
#include <string>

#include "svgscene/core/perf_scope.h"
#include "text/layout/story_layout.h"
#include "text/story/composite_font_ranges.h"
#include "text/story/composite_fonts.h"
#include "text/story/grep_styles.h"
#include "text/story/line_styles.h"
#include "text/story/memo_resolution.h"
#include "text/story/nested_styles.h"
#include "text/story/story_xml.h"
#include "text/story/style_memo.h"

namespace idml::proxy {

namespace {

enum SpanKind : std::int32_t { kCallerSpan = 0, kNestedSpan = 1, kGrepSpan = 2 };

// One call's view of the memo and the layout's counters.
struct Resolver {
    DocModel& model;
    StyleMemo& memo;
    bool use;
    StoryLayout* layout;

    ResolvedTextAttrs text(std::uint64_t paragraph, std::uint64_t run, const std::string& style) {
        bool missed = false;
        ResolvedTextAttrs r = resolve_run_through(memo, use, paragraph, run, style, missed);
        if (layout) {
            ++layout->attr_lookups;
            if (missed) ++layout->text_attr_misses;
        }
        return r;
    }
    ResolvedParaAttrs paragraph(std::uint64_t paragraph, std::uint64_t run, double size) {
        bool missed = false;
        ResolvedParaAttrs r = resolve_paragraph_through(memo, use, paragraph, run, size, missed);
        if (layout) {
            ++layout->attr_lookups;
            if (missed) ++layout->paragraph_attr_misses;
        }
        return r;
    }
    void count(std::int32_t kind) {
        if (!layout) return;
        if (kind == kCallerSpan)
            ++layout->span_overrides;
        else if (kind == kNestedSpan)
            ++layout->nested_overrides;
        else if (kind == kGrepSpan)
            ++layout->grep_overrides;
    }
    const svgscene::Node* element(std::uint64_t node) {
        return memo.story_part < 0 || node == 0 ? nullptr : model.resolve({memo.story_part, node});
    }
};

std::string attr_of(const svgscene::Node* element, const char* name) {
    return element ? element->attr(name) : std::string();
}

// The stretches of the paragraph's bytes that a caller span, a nested style or a GREP style
// owns, later kinds winning.
std::vector<MergedStyleRun> paragraph_spans(const text_detail::FlatParagraph& flat,
                                            const ResolvedParaAttrs& para, std::uint64_t cursor,
                                            std::uint64_t length,
                                            const std::vector<StyleSpan>* spans,
                                            std::vector<StyleSpan> (&layers)[3]) {
    const bool callers = spans && !spans->empty();
    if (length == 0 ||
        (para.style_lists.nested.empty() && para.style_lists.grep.empty() && !callers))
        return {};
    std::string text;
    text.reserve(length);
    for (const text_detail::FlatRun& run : flat.runs) text += run.text;
    if (callers) {
        for (const StyleSpan& span : *spans) {
            if (span.end <= cursor || span.start >= cursor + length) continue;
            const std::uint64_t start = span.start > cursor ? span.start - cursor : 0;
            const std::uint64_t end = std::min(length, span.end - cursor);
            if (start < end) layers[kCallerSpan].push_back({start, end, span.character_style});
        }
    }
    if (!para.style_lists.nested.empty())
        layers[kNestedSpan] =
            apply_nested_styles(text, para.style_lists.nested, para.drop_cap_characters);
    if (!para.style_lists.grep.empty())
        layers[kGrepSpan] = apply_grep_styles(text, para.style_lists.grep, nullptr);
    return merge_style_spans(length, {{&layers[kCallerSpan], kCallerSpan},
                                      {&layers[kNestedSpan], kNestedSpan},
                                      {&layers[kGrepSpan], kGrepSpan}});
}

// Appends the piece, split where its composite font changes entry.
void append_piece(Resolver& resolver, StoryRun piece, std::vector<StoryRun>& runs) {
    const std::shared_ptr<const CompositeFontPlan> plan = piece.attrs.composite_font_plan;
    const std::vector<CompositeFontRange> ranges =
        plan ? composite_font_ranges(*plan, piece.text) : std::vector<CompositeFontRange>{};
    if (ranges.empty()) {
        runs.push_back(std::move(piece));
        return;
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const CompositeFontRange& range = ranges[i];
        StoryRun run = piece;
        run.text = piece.text.substr(range.start, range.end - range.start);
        run.offset_in_source = piece.offset_in_source + range.start;
        run.content_offset = run.offset_in_source;
        if (i > 0) {
            run.opening_elements.clear();
            run.closing_elements.clear();
        }
        if (range.entry >= 0 && static_cast<std::size_t>(range.entry) < plan->entries.size())
            apply_composite_component(resolver.model, run.attrs,
                                      plan->entries[static_cast<std::size_t>(range.entry)]);
        if (resolver.layout) ++resolver.layout->composite_overrides;
        runs.push_back(std::move(run));
    }
}

}  // namespace

void resolve_story_runs(DocModel& model, std::int32_t part,
                        const std::vector<text_detail::FlatParagraph>& blocks,
                        std::uint64_t paragraph_base, std::vector<ResolvedParaAttrs>& paragraphs,
                        std::vector<StoryRun>& runs, StoryLayout* layout, bool use_memo,
                        const std::vector<StyleSpan>* spans, std::uint64_t first_block,
                        std::uint64_t end_block) {
    const svgscene::ScopedPerf trace("idml: resolve story runs");
    // The story's memo when the caller installed one for it; else one for this call.
    std::optional<StyleMemoScope> scope;
    std::optional<StyleMemo> own;
    StyleMemo* memo = nullptr;
    if (use_memo) {
        scope.emplace(model, part);
        memo = installed_style_memo_for(model, part);
    }
    if (!memo) {
        own.emplace();
        own->rebind(&model, part);
        memo = &*own;
    }
    memo->prime();
    Resolver resolver{model, *memo, use_memo, layout};

    std::uint64_t cursor = 0;
    for (const StoryRun& run : runs) cursor += run.text.size();
    const std::uint64_t count = blocks.size();
    for (std::uint64_t b = first_block; b < count && b < end_block; ++b) {
        const text_detail::FlatParagraph& flat = blocks[b];
        const bool last = b + 1 == count;
        const std::uint64_t ordinal = b + paragraph_base;
        const svgscene::Node* para_element = resolver.element(flat.paragraph_range);
        const std::string paragraph_style = attr_of(para_element, "AppliedParagraphStyle");
        const bool paragraph_local = para_element && has_local_formatting(para_element);
        const std::uint64_t first_run = flat.runs.empty() ? 0 : flat.runs.front().character_range;
        const double point_size = resolver.text(flat.paragraph_range, first_run, {}).point_size;

        paragraphs.push_back(resolver.paragraph(flat.paragraph_range, first_run, point_size));
        ResolvedParaAttrs& para = paragraphs.back();
        if (b > 0 && !blocks[b - 1].break_type.empty()) para.break_note = blocks[b - 1].break_type;
        para.continues_after_table = flat.continues_after_table;

        StoryRun base;
        base.paragraph = ordinal;
        base.paragraph_range = flat.paragraph_range;
        base.paragraph_style = paragraph_style;
        base.paragraph_local = paragraph_local;

        if (flat.runs.empty()) {
            // An empty paragraph keeps its line feed as a run; an empty last one yields nothing.
            if (last) continue;
            StoryRun feed = base;
            feed.text = "\n";
            feed.attrs = resolver.text(flat.paragraph_range, 0, {});
            // The drawing highlights local formatting from the attributes alone.
            feed.attrs.paragraph_override = paragraph_local;
            feed.ends_paragraph = true;
            feed.break_node = flat.break_node;
            runs.push_back(std::move(feed));
            cursor += 1;
            continue;
        }

        std::uint64_t length = 0;
        for (const text_detail::FlatRun& run : flat.runs) length += run.text.size();
        std::vector<StyleSpan> layers[3];
        const std::vector<MergedStyleRun> stretches =
            paragraph_spans(flat, para, cursor, length, spans, layers);

        std::uint64_t run_start = 0;
        for (const text_detail::FlatRun& source : flat.runs) {
            const std::uint64_t run_end = run_start + source.text.size();
            const svgscene::Node* run_element = resolver.element(source.character_range);
            StoryRun proto = base;
            proto.character_range = source.character_range;
            proto.content = source.content;
            proto.footnote = source.footnote;
            proto.anchored_item = source.anchored_item;
            proto.variable = source.variable;
            proto.placeholder = source.placeholder;
            proto.link_source = source.link_source;
            proto.hidden_text = source.hidden_text;
            proto.note = source.note;
            proto.change = source.change;
            proto.has_conditions = !attr_of(run_element, "AppliedConditions").empty();
            proto.character_style = attr_of(run_element, "AppliedCharacterStyle");
            proto.run_local = run_element && has_local_formatting(run_element);

            std::uint64_t v = run_start;
            std::size_t s = 0;  // the first stretch that may end after v
            do {
                while (s < stretches.size() && stretches[s].end <= v) ++s;
                std::uint64_t end = run_end;
                const MergedStyleRun* owner = nullptr;
                if (s < stretches.size()) {
                    if (stretches[s].start > v)
                        end = std::min(stretches[s].start, run_end);
                    else {
                        owner = &stretches[s];
                        end = std::min(stretches[s].end, run_end);
                    }
                }
                StoryRun piece = proto;
                piece.text.assign(source.text, v - run_start, end - v);
                if (v == run_start) piece.opening_elements = source.anchors_before;
                piece.offset_in_source = v - run_start;
                piece.content_offset = piece.offset_in_source;
                if (owner) {
                    piece.style_override = *owner->character_style;
                    resolver.count(owner->layer);
                }
                piece.attrs = resolver.text(flat.paragraph_range, source.character_range,
                                            piece.style_override);
                piece.attrs.paragraph_override = paragraph_local;
                piece.attrs.character_override = proto.run_local;
                append_piece(resolver, std::move(piece), runs);
                v = end;
            } while (v < run_end);
            if (!source.anchors_after.empty()) runs.back().closing_elements = source.anchors_after;
            run_start = run_end;
        }
        cursor += length;
        if (!last) {
            StoryRun& tail = runs.back();
            tail.text.push_back('\n');
            tail.ends_paragraph = true;
            tail.break_node = flat.break_node;
            cursor += 1;
        }
    }
}

}  // namespace idml::proxy
