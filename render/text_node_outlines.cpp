// Glyph outlines of a text element through the renderer's cascade and layout.
#include "render/text_node_outlines.h"

#include "render/text_cascade.h"
#include "render/text_layout.h"
#include "render/values.h"
#include "svgscene/index/hit_leaf_geometry.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_outlines.h"

namespace svgscene {

std::vector<TextNodeOutline> text_outlines(const Node& document_root, const Node& text_element) {
    std::vector<TextNodeOutline> out;
    if (!text_element.is_element()) return out;
    TextEngine& engine = shared_text_engine();
    if (!engine.is_usable()) return out;
    const Node* svg_root = findSvgRoot(document_root);
    if (!svg_root) return out;

    RenderStats stats;
    ClipDefIndex ids;
    Ctx ctx;
    Style style;
    if (!text_cascade_for(document_root, *svg_root, text_element, stats, ids, ctx, style) ||
        !style.visible) {
        return out;
    }
    for (const Node& c : text_element.children) {
        if (c.is_element() && lower_ascii(std::string(local_name(c.name))) == "textpath") {
            return out;  // text on a path needs the engine's path sampler
        }
    }
    std::vector<const Node*> collected;
    ctx.text_collector = &collected;
    std::vector<TextChunk> chunks;
    layout_text_element(ctx, text_element, style, chunks);
    ctx.text_collector = nullptr;
    if (chunks.empty()) return out;

    // One collected text node per run, in order.
    std::vector<std::vector<const Node*>> sources(chunks.size());
    std::size_t next = 0;
    for (std::size_t c = 0; c < chunks.size(); ++c) {
        for (std::size_t r = 0; r < chunks[c].spans.size(); ++r) {
            sources[c].push_back(next < collected.size() ? collected[next] : nullptr);
            ++next;
        }
    }
    for (const TextOutline& o : engine.shape_node_runs(chunks)) {
        std::string data = o.path.to_path_data();
        if (data.empty()) continue;
        const Node* source = nullptr;
        if (o.chunk_index >= 0 && static_cast<std::size_t>(o.chunk_index) < sources.size()) {
            const auto& runs = sources[static_cast<std::size_t>(o.chunk_index)];
            if (o.span_index >= 0 && static_cast<std::size_t>(o.span_index) < runs.size()) {
                source = runs[static_cast<std::size_t>(o.span_index)];
            }
        }
        out.push_back({source, std::move(data), o.fill, o.opacity});
    }
    return out;
}

}  // namespace svgscene
