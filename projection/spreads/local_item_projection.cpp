// Re-projection of one edited page item for the write-back: the item written exactly as its
// spread writer would, parsed into nodes with the definitions they use, and the projector's
// statistics, definition lists and spread and master context put back however it ends.

#include <string>

#include "idml/model/page_item_model.h"
#include "projection/items/attr_writer.h"
#include "projection/items/placed_graphic.h"
#include "projection/spreads/local_state_guard.h"
#include "projection/spreads/proxy_projector.h"
#include "svgscene/core/perf_scope.h"
#include "svgscene/core/xml_reader.h"

namespace idml::proxy {

namespace {

// Closes the trace scope on every exit.
struct TraceScope {
    svgscene::PerfScope scope;
    TraceScope(const char* label, const std::string& detail) { scope.begin(label, detail.c_str()); }
    ~TraceScope() { scope.end(); }
};

}  // namespace

bool ProxyProjector::project_page_item_local(DocModel& model, const std::string& self, const std::string& indent,
                                             LocalItemProjection& result) {
    const TraceScope trace("idml: project page item", self);
    result.nodes.clear();
    result.defs.clear();
    if (self.empty() || !options_.single_spread_self.empty()) return false;
    const PartNodeRef ref = model.find_self(self);
    if (ref.part < 0) return false;
    const PageItemModel item(&model, ref.part, ref.node);
    if (!item.resolves()) return false;
    const std::int32_t kind = item.kind();
    if (kind < kRectangleItem || kind > kGraphicLineItem) return false;
    if (!text_wrap_is_none(model, item)) return false;
    SpreadModel holder;
    int holders = 0;
    for (const SpreadModel& spread : model.spreads()) {
        if (spread.part != item.part) continue;
        holder = spread;
        ++holders;
    }
    if (holders != 1) return false;
    if (item.attr("ItemLayer").empty()) return false;

    const LocalStateGuard guard(*this);
    current_spread_ = holder;
    // The item is written in its layer group's coordinates: no grid offset applies inside it.
    current_offset_ = {0, 0};
    std::string text;
    project_page_item(model, item, indent, text);
    if (!paint_defs.empty() || !filter_defs.empty()) return false;
    svgscene::Document parsed = svgscene::parse_document("<svg xmlns=\"http://www.w3.org/2000/svg\">" + text + "</svg>");
    svgscene::Node* root = first_svg_child(parsed.root);
    if (!root) return false;
    bool matched = false;
    for (svgscene::Node& child : root->children) {
        if (!child.is_element()) continue;
        if (child.attr("data-idml-self") == self) {
            if (matched) {
                result.nodes.clear();
                return false;
            }
            matched = true;
        }
        result.nodes.push_back(std::move(child));
    }
    if (!matched) {
        result.nodes.clear();
        return false;
    }
    result.defs = clip_defs;
    return true;
}

bool ProxyProjector::project_page_item_node_local(DocModel& model, const std::string& self, svgscene::Node& node) {
    if (self.empty() || !options_.single_spread_self.empty()) return false;
    const PartNodeRef ref = model.find_self(self);
    if (ref.part < 0) return false;
    const svgscene::Node* element = model.node_at(ref.part, ref.node);
    if (!element) return false;
    for (const svgscene::Node& child : element->children)
        if (child.is_element() && is_graphic_tag(svgscene::local_name(child.name))) return false;
    LocalItemProjection local;
    if (!project_page_item_local(model, self, "", local)) return false;
    if (!local.defs.empty() || local.nodes.size() != 1) return false;
    svgscene::Node& only = local.nodes.front();
    if (svgscene::local_name(only.name) != "path" || only.attr("data-idml-self") != self) return false;
    node = std::move(only);
    return true;
}

}  // namespace idml::proxy
