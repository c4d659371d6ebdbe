// Glyph outlines of a text element through the renderer's cascade and layout.
#include "render/text_node_outlines.h"

#include "render/text_cascade.h"
#include "render/text_layout.h"
#include "render/values.h"
#include "svgscene/index/hit_leaf_geometry.h"
#include "text/shaping/text_chunks.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_path_geom.h"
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
    std::vector<const Node*> collected;
    if (const Node* text_path = text_path_child(text_element)) {
        std::string ref = text_path->href();
        if (!ref.empty() && ref.front() == '#') ref.erase(0, 1);
        const Node* target = ref.empty() ? nullptr : ctx.node_by_id(ref);
        if (!target) return out;
        const TextPathGeom geom = text_path_geom(*target);
        if (!(geom.total_length > 0)) return out;
        Style tp;
        cascade_style(tp, style, *text_path);
        ctx.text_collector = &collected;
        std::vector<TextChunk> chunks;
        int current = -1;
        TextPosition pos;
        layout_text(ctx, *text_path, tp, chunks, current, pos);
        ctx.text_collector = nullptr;
        TextChunk all;
        for (TextChunk& c : chunks) {
            for (DrawnTextBlock& run : c.spans) all.spans.push_back(std::move(run));
        }
        if (all.spans.empty()) return out;
        const TextPathOpts opts = TextPathOpts::parse(*text_path, geom.total_length, tp.text_anchor);
        for (const TextOutline& o : engine.text_path_outlines(all, geom, opts)) {
            std::string data = o.path.to_path_data();
            if (data.empty()) continue;
            const Node* source =
                o.span_index >= 0 && static_cast<std::size_t>(o.span_index) < collected.size()
                    ? collected[static_cast<std::size_t>(o.span_index)]
                    : nullptr;
            out.push_back({source, std::move(data), {}, {}});
        }
        return out;
    }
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
