// Re-projection of one edited spread for the write-back: the spread and the guides layer written
// as a whole-document projection writes them, parsed, with the definitions they use; refused
// whenever the local result could differ from the whole. Also the test whether the document's
// stories allow an opening preview.

#include <map>
#include <string>
#include <vector>

#include "idml/resources/swatch_preview.h"
#include "projection/spreads/local_state_guard.h"
#include "projection/spreads/proxy_projector.h"
#include "projection/spreads/text_reuse.h"
#include "svgscene/core/perf_scope.h"
#include "svgscene/core/xml_reader.h"

namespace idml::proxy {

bool ProxyProjector::layouts_stay_in_part(DocModel& model, std::int32_t part) {
    const std::map<std::string, std::uint64_t> before = layout_keys;
    layouts_ensured_ = false;
    ensure_text_layouts(model);
    for (const auto& [story, key] : layout_keys) {
        const auto old = before.find(story);
        if (old != before.end() && old->second == key) continue;
        const auto layout = committed_layouts.find(story);
        if (layout == committed_layouts.end()) return false;
        for (const FrameLayout& frame : layout->second.frames)
            if (model.find_self(frame.frame_self).part != part) return false;
    }
    for (const auto& entry : before)
        if (!layout_keys.count(entry.first)) return false;
    return true;
}

bool ProxyProjector::project_spread_local(DocModel& model, const std::string& spread_self,
                                          const svgscene::Node* live_root, LocalSpreadProjection& out) {
    const svgscene::ScopedPerf trace("idml: project one spread", spread_self.c_str());
    out.nodes.clear();
    out.guides_layer = svgscene::Node{};
    out.svg_attributes.clear();
    out.defs.clear();
    if (spread_self.empty() || !options_.single_spread_self.empty()) return false;
    if (options_.grid_off == 0 && options_.grid_columns > 0) return false;
    const SeparationPreviewScope colours({options_.separation_preview, options_.inks_off});

    const std::vector<SpreadModel> spreads = model.spreads();
    std::size_t index = spreads.size();
    for (std::size_t i = 0; i < spreads.size(); ++i) {
        if (spreads[i].attr("Self") != spread_self) continue;
        if (index != spreads.size()) return false;
        index = i;
    }
    if (index == spreads.size()) return false;
    if (spread_window(model, options_).active) return false;

    // Everything this call counts or defines, the layout pass below included, is dropped again
    // on every way out: the caller's projector reads as it did before.
    const LocalStateGuard state(*this);
    // The run preparation of a whole projection, statistics and definitions aside.
    frame_stories.clear();
    transparency_cache = TransparencyPreferenceCache{};
    reset_projection_caches(model);
    stubs_.clear();
    page_chrome_ = page_chrome_cache.get(model, options_);
    spread_offsets_ = spread_offsets(spread_placements(model, options_));
    if (!layouts_stay_in_part(model, spreads[index].part)) return false;

    TextReuse reuse;
    if (live_root)
        for (const svgscene::Node& child : live_root->children)
            if (child.is_element() && child.attr("data-idml-spread") == spread_self) reuse.collect(child);

    std::string text;
    {
        const TextHookScope hook(*this, reuse);
        const std::string body = project_spread(model, spreads[index], index);
        const std::string guides = project_guides_layer(model);
        for (const auto* list : {&paint_defs, &clip_defs, &filter_defs})
            out.defs.insert(out.defs.end(), list->begin(), list->end());
        text = svg_start_tag(projection_bounds(model, options_));
        text += body;
        text += guides;
        text += "</svg>\n";
    }
    svgscene::Document parsed = svgscene::parse_document(text);
    svgscene::Node* svg = first_svg_child(parsed.root);
    if (!svg) return false;
    reuse.apply(*svg);
    out.svg_attributes = svg->attrs;
    std::vector<svgscene::Node*> elements;
    for (svgscene::Node& child : svg->children)
        if (child.is_element()) elements.push_back(&child);
    if (elements.size() < 2) return false;
    out.guides_layer = *elements.back();
    bool inside = false;
    for (svgscene::Node& child : svg->children) {
        if (&child == elements.back()) break;
        if (&child == elements.front()) inside = true;
        if (inside) out.nodes.push_back(child);
    }
    return true;
}

bool ProxyProjector::opening_preview_supported(DocModel& model) {
    for (const StoryModel& story : model.stories()) {
        const svgscene::Node* root = story.node();
        if (!root) continue;
        bool found = false;
        root->for_each_element([&](const svgscene::Node& node) {
            const std::string_view name = svgscene::local_name(node.name);
            if (name == "CrossReferenceSource" || name == "TextVariableInstance") found = true;
        });
        if (found) return false;
    }
    return true;
}

}  // namespace idml::proxy
