// The gathering step of text on a path.
#include "text/shaping/text_path_run.h"

#include "svgscene/geometry/viewport_geometry.h"
#include "text/shaping/node_font.h"
#include "text/shaping/run_text.h"
#include "text/shaping/text_chunks.h"
#include "text/shaping/text_engine.h"
#include "text/shaping/text_properties.h"
#include "text/shaping/xml_space.h"

namespace svgscene::text_session_detail {
namespace {

void decoded_text(const Node& node, std::string& out) {
    std::vector<const Node*> stack = {&node};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->kind == NodeKind::text) out += decode_xml_entities(n->raw);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
}

struct Walk {
    TextChunk& chunk;
    std::string& processed;
    std::string* raw;
    std::vector<std::size_t>* offsets;
    bool last_was_space = true;

    // Iterative: each frame is an element with its font and flag and the next child to visit.
    void run(const Node& top, const TextFont& font, bool preserve) {
        struct Frame {
            const Node* node;
            TextFont font;
            bool preserve;
            std::size_t next;
        };
        std::vector<Frame> stack = {{&top, font, preserve, 0}};
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next >= f.node->children.size()) {
                stack.pop_back();
                continue;
            }
            const Node& child = f.node->children[f.next++];
            if (child.kind == NodeKind::text) {
                std::string text = decode_xml_entities(child.raw);
                if (text.empty()) continue;
                DrawnTextBlock span;
                span.text = text;
                span.font = f.font;
                span.white_space = f.preserve;
                if (raw) *raw += text;
                processed += apply_white_space(text, f.preserve, last_was_space, processed.size(),
                                               offsets, 0);
                chunk.spans.push_back(std::move(span));
            } else if (child.is_element()) {
                Frame inner{&child, f.font, xml_space_preserve(child, f.preserve), 0};
                int ignored = 0;
                apply_node_font_properties(child, inner.font, ignored);
                stack.push_back(std::move(inner));
            }
        }
    }
};

}  // namespace

bool te_text_path_run(const Node& root, const TextEngine& engine, const Node& text,
                      const Node** text_path_out, TextPathGeom& geom, TextChunk& chunk,
                      TextPathOpts& opts, std::string& processed, TextFont& font, std::string* raw,
                      std::vector<std::size_t>* offsets) {
    const Node* tp = text_path_child(text);
    if (!tp) return false;
    std::string ref = tp->href();
    if (!ref.empty() && ref.front() == '#') ref.erase(0, 1);
    if (ref.empty()) return false;
    const Node* target = find_element_by_id(root, ref);
    if (!target) return false;
    geom = text_path_geom(*target);
    if (!(geom.total_length > 0)) return false;
    if (!engine.is_usable()) return false;
    int anchor = 0;
    bool preserve = false;
    cascade_text_font(root, text.nid, font, anchor, nullptr, &preserve);
    apply_node_font_properties(*tp, font, anchor);
    std::string content;
    decoded_text(*tp, content);
    if (content.empty()) return false;
    chunk = TextChunk{};
    chunk.anchor = anchor;
    preserve = xml_space_preserve(*tp, preserve);
    processed.clear();
    if (raw) raw->clear();
    if (offsets) offsets->clear();
    Walk walk{chunk, processed, raw, offsets};
    walk.run(*tp, font, preserve);
    if (chunk.spans.empty()) return false;
    opts = TextPathOpts::parse(*tp, geom.total_length, anchor);
    if (text_path_out) *text_path_out = tp;
    return true;
}

}  // namespace svgscene::text_session_detail
