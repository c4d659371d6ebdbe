#pragma once
// A real story turned into the composer's input, as the story layout driver will: flattened,
// resolved, with area fonts, paragraph overrides and list markers; one run list per text block
// and the composer attributes of every area of the story's frame chain.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "idml/model/story_frames.h"
#include "text/composer/area_types.h"
#include "text/layout/story_runs.h"
#include "text/story/flat_blocks.h"
#include "text/story/list_markers.h"
#include "text/story/story_flow_planner.h"
#include "text/story/style_memo.h"

namespace qv::test {

struct RealBlock {
    std::vector<svgscene::AreaRun> runs;
    std::uint64_t paragraph_begin = 0;  // the story's index of the block's first paragraph
};

struct RealStoryRuns {
    idml::StoryFrames chain;
    std::vector<RealBlock> blocks;
    // Attributes of every chain area for a block whose base font is `font`, its overrides
    // based at the block's first paragraph.
    idml::proxy::CellAttrsTemplate tmpl;

    [[nodiscard]] std::vector<svgscene::AreaAttrs> attrs_for(const RealBlock& block) {
        tmpl.base_font = block.runs.front().font;
        std::vector<svgscene::AreaAttrs> out;
        for (const idml::StoryFrameArea& a : chain.areas) {
            out.push_back(tmpl.make(a.column_index == 0));
            out.back().vertical = chain.vertical;
            out.back().para_override_base = block.paragraph_begin;
        }
        return out;
    }
};

// A chain column as an area frame; a width or height that is not positive becomes 1.
inline svgscene::AreaFrame positive_frame(const idml::Rect& column) {
    return {column.x, column.y, column.width > 0 ? column.width : 1,
            column.height > 0 ? column.height : 1};
}

// The run lists of a story with a whole frame chain; nothing for a story without one.
inline std::optional<RealStoryRuns> real_story_runs(idml::DocModel& model,
                                                    const idml::StoryModel& story,
                                                    const svgscene::Node& node,
                                                    const svgscene::AreaMeasureFn& measure) {
    using namespace idml::proxy;
    RealStoryRuns out;
    out.chain = idml::StoryFrames::of_story(story);
    if (out.chain.areas.empty() || out.chain.thread_broken) return std::nullopt;
    const StyleMemoScope memo(model, story.part);
    idml::StoryLedger ledger;
    const std::vector<text_detail::FlatBlock> flat = text_detail::flatten_blocks(node, ledger);
    auto paragraphs = std::make_shared<std::vector<ResolvedParaAttrs>>();
    std::vector<StoryRun> resolved;
    struct Span {
        std::size_t run_begin, run_end, paragraph_begin;
    };
    std::vector<Span> spans;
    for (const text_detail::FlatBlock& block : flat) {
        if (block.is_table) continue;
        Span s{resolved.size(), 0, paragraphs->size()};
        resolve_story_runs(model, story.part, block.paragraphs, paragraphs->size(), *paragraphs,
                           resolved, nullptr, true, nullptr);
        s.run_end = resolved.size();
        spans.push_back(s);
    }
    build_list_markers(model, *paragraphs, resolved, measure);
    out.tmpl.paragraphs = paragraphs;
    auto overrides = std::make_shared<std::vector<svgscene::AreaParaOverride>>();
    for (const ResolvedParaAttrs& p : *paragraphs) overrides->push_back(p.para_override());
    out.tmpl.para_overrides = overrides;
    out.tmpl.hyphen_exceptions = read_hyphen_exceptions(model);
    for (const Span& s : spans) {
        RealBlock block;
        block.paragraph_begin = s.paragraph_begin;
        for (std::size_t i = s.run_begin; i < s.run_end; ++i) {
            svgscene::AreaRun run;
            run.text = resolved[i].text;
            run.font = resolved[i].attrs.area_font();
            block.runs.push_back(std::move(run));
        }
        if (!block.runs.empty()) out.blocks.push_back(std::move(block));
    }
    return out;
}

}  // namespace qv::test
