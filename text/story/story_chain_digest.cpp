#include "text/story/story_chain_digest.h"

#include <set>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "svgscene/core/perf_scope.h"
#include "text/layout/wrap_obstacle_set.h"
#include "text/story/layout_hash.h"
#include "text/story/wrap_obstacles.h"

namespace idml::proxy {

namespace {

bool is_paint_only(std::string_view local) {
    static constexpr std::string_view kNames[] = {
        "EndJoin",     "EndCap",      "MiterLimit",    "FillColor",       "StrokeColor",
        "FillTint",    "StrokeTint",  "OverprintFill", "OverprintStroke", "Nonprinting"};
    for (std::string_view name : kNames)
        if (local == name) return true;
    return false;
}

bool is_transparency_child(std::string_view local) {
    return local == "TransparencySetting" || local == "FillTransparencySetting" ||
           local == "StrokeTransparencySetting" || local == "ContentTransparencySetting";
}

bool only_white_space(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

std::string layout_signature(const svgscene::Node& element) {
    std::string out = "<" + element.name;
    for (const svgscene::Attribute& attr : element.attrs) {
        if (is_paint_only(svgscene::local_name(attr.name))) continue;
        attr.write_xml(out);
    }
    out += element.tail;
    for (const svgscene::Node& child : element.children) {
        if (child.is_element() && is_transparency_child(svgscene::local_name(child.name))) continue;
        if (child.kind == svgscene::NodeKind::text && only_white_space(child.raw)) continue;
        child.write_xml(out);
    }
    out += element.raw_end_tag;
    return out;
}

}  // namespace idml::proxy

namespace idml {

std::uint64_t DocModel::story_chain_digest(const StoryFrames& chain) {
    using namespace proxy;
    const svgscene::ScopedPerf trace("idml: story chain digest");
    std::uint64_t h = mix_count(kLayoutHashSeed, chain.frames.size());
    for (const TextFrameModel& frame : chain.frames) {
        h = mix_integer(h, frame.part);
        if (const svgscene::Node* element = node_at(frame.part, frame.node_id))
            h = mix_text(h, layout_signature(*element));
    }
    h = mix_count(h, chain.areas.size());
    std::vector<std::int32_t> spread_keys;
    std::set<std::int32_t> seen;
    for (const StoryFrameArea& cell : chain.areas) {
        h = mix_integer(h, cell.frame_index);
        h = mix_integer(h, cell.column_index);
        for (double v : {cell.column.x, cell.column.y, cell.column.width, cell.column.height,
                         cell.bounds_in_spread.x, cell.bounds_in_spread.y,
                         cell.bounds_in_spread.width, cell.bounds_in_spread.height,
                         cell.to_spread.a, cell.to_spread.b, cell.to_spread.c, cell.to_spread.d,
                         cell.to_spread.tx, cell.to_spread.ty})
            h = mix_real(h, v);
        if (cell.frame.part != -1 && seen.insert(cell.frame.part).second)
            spread_keys.push_back(cell.frame.part);
    }
    h = mix_flag(h, chain.thread_broken);
    if (spread_keys.empty()) return h;

    const bool beneath_only = text_wrap_beneath_only(*this);
    const auto obstacles = spread_wrap_obstacles(seen, beneath_only);
    for (std::int32_t spread : spread_keys) {
        const auto found = obstacles.find(spread);
        const std::size_t count = found == obstacles.end() ? 0 : found->second.size();
        h = mix_count(h, count);
        if (count == 0) continue;
        for (const WrapObstacle& o : found->second) {
            for (double v : {o.bounds.x, o.bounds.y, o.bounds.width, o.bounds.height})
                h = mix_real(h, v);
            h = mix_text(h, o.mode);
            h = mix_text(h, o.side);
            h = mix_flag(h, o.inverse);
            h = mix_count(h, o.bands.size());
            for (const WrapBand& band : o.bands) {
                h = mix_real(h, band.top);
                h = mix_real(h, band.bottom);
                h = mix_count(h, band.spans.size());
                for (const WrapSpan& span : band.spans) {
                    h = mix_real(h, span.left);
                    h = mix_real(h, span.right);
                }
            }
            h = mix_integer(h, o.order);
            h = mix_integer(h, o.page_side);
            h = mix_flag(h, o.from_master);
        }
    }
    return h;
}

}  // namespace idml

namespace idml::proxy {

StoryLayoutKey story_layout_key(DocModel& model, const StoryModel& story,
                                const StoryFrames* chain, std::optional<std::uint64_t> digest) {
    const svgscene::ScopedPerf trace("idml: story layout key (chain fold)");
    if (!story.resolves()) return {kLayoutHashSeed, kLayoutHashSeed};
    model.sync();
    const std::int32_t parts[5] = {story.part, model.styles_part(), model.preferences_part(),
                                   model.graphic_part(),
                                   model.package_scene()->part_index("Resources/Fonts.xml")};
    std::uint64_t a = kLayoutHashSeed;
    std::uint64_t b = kLayoutHashSeed;
    for (int k = 0; k < 5; ++k) {
        const std::int32_t i = parts[k];
        a = mix_integer(a, i);
        b = mix_integer(b, i);
        const auto found = model.part_invalidations.find(i);
        const std::uint64_t generation = found == model.part_invalidations.end() ? 0 : found->second;
        a = mix_word(a, generation);
        if (k > 0) b = mix_word(b, generation);
    }
    std::uint64_t d = 0;
    if (digest) {
        d = *digest;
    } else if (chain) {
        d = model.story_chain_digest(*chain);
    } else {
        d = model.story_chain_digest(StoryFrames::of_story(story));
    }
    return {mix_word(a, d), mix_word(b, d)};
}

std::uint64_t story_layout_key_primary(DocModel& model, const StoryModel& story) {
    return story_layout_key(model, story).primary;
}

}  // namespace idml::proxy
