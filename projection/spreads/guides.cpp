#include "projection/spreads/guides.h"

#include <cmath>

#include "projection/items/attr_writer.h"
#include "projection/items/number_text.h"
#include "idml/resources/gradient_svg.h"
#include "idml/resources/ui_colours.h"
#include "projection/spreads/spread_placement.h"

namespace idml::proxy {

namespace {

struct Origin {
    double x = 0;
    double y = 0;
};

// The top-left corner of the leftmost page (the first wins unless a later one lies more than
// 0.001 further left), in the coordinates `spread_matrix` maps into.
Origin ruler_origin(const std::vector<PageModel>& pages, const Mat2x3& spread_matrix) {
    Origin origin;
    bool found = false;
    double best_x = 0;
    for (const PageModel& page : pages) {
        const Mat2x3 m = mat_concat(page.item_transform().matrix, spread_matrix);
        const BoundsAttr b = page.geometric_bounds();
        const Rect r = transformed_bounds(m, {b.left, b.top, b.right - b.left, b.bottom - b.top});
        if (!found || r.x < best_x - 0.001) {
            found = true;
            best_x = r.x;
            const PathCoord corner = map_point(m, {b.left, b.top});
            origin = {corner.x, corner.y};
        }
    }
    return origin;
}

Rect page_box(const PageModel& page, const Mat2x3& spread_matrix) {
    const BoundsAttr b = page.geometric_bounds();
    return transformed_bounds(mat_concat(page.item_transform().matrix, spread_matrix),
                              {b.left, b.top, b.right - b.left, b.bottom - b.top});
}

void place(GuideRecord& g, const Origin& origin, const Rect& box, const GuideLayerFlags& layers) {
    g.coord = (g.vertical ? origin.x : origin.y) + g.location;
    g.page_bounds = box;
    const auto found = layers.find(g.layer);
    if (found != layers.end()) {
        g.layer_hides = found->second.first;
        g.layer_locks = found->second.second;
    }
}

std::string hex_color(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    static const char* kHex = "0123456789abcdef";
    std::string out = "#";
    for (std::uint8_t c : {r, g, b}) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

}  // namespace

std::size_t guide_element_count(const PageItemModel& page) {
    const svgscene::Node* node = page.node();
    if (!node) return 0;
    std::size_t n = 0;
    for (const svgscene::Node& child : node->children)
        n += child.is_element() && svgscene::local_name(child.name) == "Guide";
    return n;
}

std::vector<GuideRecord> page_guides(const PageItemModel& page) {
    std::vector<GuideRecord> out;
    const svgscene::Node* node = page.node();
    if (!node) return out;
    const std::string page_self = node->attr("Self");
    for (const svgscene::Node& child : node->children) {
        if (!child.is_element() || svgscene::local_name(child.name) != "Guide") continue;
        GuideRecord g;
        g.self = child.attr("Self");
        g.page = page_self;
        const std::string orientation = child.attr("Orientation");
        if (orientation != "Vertical" && orientation != "Horizontal") continue;
        g.vertical = orientation == "Vertical";
        const svgscene::AttrValue location = child.attr_opt("Location");
        if (!location.present || !parse_number(location.value, g.location)) continue;
        g.locked = child.attr("Locked") == "true";
        g.layer = child.attr("ItemLayer");
        g.fit_to_page = child.attr("FitToPage") == "true";
        g.guide_type = child.attr("GuideType");
        const svgscene::AttrValue zone = child.attr_opt("GuideZone");
        if (zone.present) g.zone_present = parse_number(zone.value, g.zone);
        const svgscene::AttrValue threshold = child.attr_opt("ViewThreshold");
        double value = 0;
        if (threshold.present && parse_number(threshold.value, value)) g.view_threshold = value;
        const svgscene::AttrValue index = child.attr_opt("PageIndex");
        // Only a finite value inside the int range is kept: "1e20" or "nan" stay -1.
        if (index.present && parse_number(index.value, value) && std::isfinite(value) &&
            value > -2147483649.0 && value < 2147483648.0)
            g.page_index = static_cast<std::int32_t>(value);
        const UiColourRef color = read_ui_colour_property(child, "GuideColor", std::nullopt);
        if (color.present && color.resolved) {
            g.color_present = true;
            g.r = color.red;
            g.g = color.green;
            g.b = color.blue;
        }
        out.push_back(std::move(g));
    }
    return out;
}

std::string guide_markup(const std::string& page_self, const std::string& spread_self, bool vertical,
                         double coord, const Rect& extent, const std::string& indent) {
    GuideRecord g;
    g.page = page_self;
    g.spread = spread_self;
    g.vertical = vertical;
    g.coord = coord;
    return guide_line(g, extent, indent);
}

GuideLayerFlags guide_layer_flags(DocModel& model) {
    GuideLayerFlags out;
    for (const PageItemModel& layer : model.layers())
        out[layer.attr("Self")] = {layer.attr("ShowGuides") == "false",
                                   layer.attr("LockGuides") == "true"};
    return out;
}

std::vector<GuideRecord> collect_document_guides(DocModel& model) {
    std::vector<GuideRecord> out;
    const bool facing = model.facing_pages();
    const GuideLayerFlags layers = guide_layer_flags(model);
    for (const SpreadModel& spread : model.spreads()) {
        const std::string spread_self = spread.attr("Self");
        const Mat2x3 a = spread.item_transform().matrix;
        const bool masters_shown = spread.attr("ShowMasterItems") != "false";
        const std::vector<PageModel> pages = spread.pages();
        const Origin origin = ruler_origin(pages, a);
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const PageModel& page = pages[i];
            const std::string page_self = page.attr("Self");
            const Rect box = page_box(page, a);
            if (masters_shown) {
                const MasterSpreadModel master = page.applied_master();
                const PageModel master_page =
                    master.resolves() ? master.page_for(spread, static_cast<std::int32_t>(i), facing)
                                      : PageModel{};
                const std::string master_page_self = master_page.attr("Self");
                for (GuideRecord& g : page_guides(master_page)) {
                    g.page = page_self;
                    g.master_page = master_page_self;
                    g.spread = spread_self;
                    place(g, origin, box, layers);
                    out.push_back(std::move(g));
                }
            }
            for (GuideRecord& g : page_guides(page)) {
                g.spread = spread_self;
                place(g, origin, box, layers);
                out.push_back(std::move(g));
            }
        }
    }
    return out;
}

std::vector<GuideRecord> collect_guides(DocModel& model, const ProjectOptions& options) {
    if (!options.single_spread_self.empty()) {
        std::vector<GuideRecord> out;
        const PageItemModel found = model.item_by_self(options.single_spread_self);
        if (!found.resolves()) return out;
        const SpreadModel spread(found);
        const GuideLayerFlags layers = guide_layer_flags(model);
        const Mat2x3 a = spread.item_transform().matrix;
        const std::vector<PageModel> pages = spread.pages();
        const Origin origin = ruler_origin(pages, a);
        const std::string spread_self = spread.attr("Self");
        for (const PageModel& page : pages) {
            const Rect box = page_box(page, a);
            for (GuideRecord& g : page_guides(page)) {
                g.spread = spread_self;
                place(g, origin, box, layers);
                out.push_back(std::move(g));
            }
        }
        return out;
    }
    std::vector<GuideRecord> out = collect_document_guides(model);
    if (!options.grid_mode()) return out;
    std::map<std::string, std::pair<double, double>> offsets;
    for (const SpreadPlacement& p : spread_placements(model, options))
        offsets.emplace(p.self, std::make_pair(p.dx, p.dy));
    for (GuideRecord& g : out) {
        const auto found = offsets.find(g.spread);
        if (found == offsets.end()) continue;
        const auto [dx, dy] = found->second;
        g.coord += g.vertical ? dx : dy;
        g.page_bounds.x += dx;
        g.page_bounds.y += dy;
    }
    return out;
}

std::string guide_id(const GuideRecord& g) {
    if (!g.master_page.empty())
        return "idmlmguide_" + sanitize_id(g.master_page) + "_" + sanitize_id(g.self) + "_" +
               sanitize_id(g.page);
    if (!g.self.empty()) return "idmlguide_" + sanitize_id(g.self);
    return "idmlguide_pending";
}

std::string guide_line(const GuideRecord& g, const Rect& extent, const std::string& indent) {
    const bool fit = g.fit_to_page && g.page_bounds.width > 0 && g.page_bounds.height > 0;
    double x1, y1, x2, y2;
    if (g.vertical) {
        x1 = x2 = g.coord;
        y1 = fit ? g.page_bounds.y : extent.y - 100000;
        y2 = fit ? g.page_bounds.y + g.page_bounds.height : extent.y + extent.height + 100000;
    } else {
        y1 = y2 = g.coord;
        x1 = fit ? g.page_bounds.x : extent.x - 100000;
        x2 = fit ? g.page_bounds.x + g.page_bounds.width : extent.x + extent.width + 100000;
    }
    std::string out = indent + "<line";
    append_svg_attr(out, "x1", number_text(x1));
    append_svg_attr(out, "y1", number_text(y1));
    append_svg_attr(out, "x2", number_text(x2));
    append_svg_attr(out, "y2", number_text(y2));
    append_svg_attr(out, "data-ovra-guide", g.vertical ? "v" : "h");
    append_svg_attr(out, "fill", "none");
    append_svg_attr(out, "stroke", g.color_present ? hex_color(g.r, g.g, g.b) : "#00d0ff");
    append_svg_attr(out, "stroke-width", "1");
    append_svg_attr(out, "vector-effect", "non-scaling-stroke");
    append_svg_attr(out, "shape-rendering", "crispEdges");
    append_svg_attr(out, "id", guide_id(g));
    if (!g.master_page.empty()) {
        append_svg_attr(out, "data-idml-master-guide", g.self);
        append_svg_attr(out, "data-idml-master-page", g.master_page);
        append_svg_attr(out, "data-ovra-nid", "idmlaux:guide:" + g.self + "@" + g.page);
    } else if (!g.self.empty()) {
        append_svg_attr(out, "data-idml-self", g.self);
        append_svg_attr(out, "data-ovra-nid", "idml:" + g.self);
    } else {
        append_svg_attr(out, "data-ovra-nid", "idmlaux:guide:pending");
    }
    append_svg_attr(out, "data-idml-page", g.page);
    append_svg_attr(out, "data-idml-spread", g.spread);
    if (g.locked || g.layer_locks) append_svg_attr(out, "data-ovra-guide-locked", "true");
    if (g.zone_present) append_svg_attr(out, "data-idml-guide-zone", number_text(g.zone));
    if (g.fit_to_page) append_svg_attr(out, "data-idml-guide-fit", "page");
    if (!g.guide_type.empty()) append_svg_attr(out, "data-idml-guide-type", g.guide_type);
    out += "/>\n";
    return out;
}

}  // namespace idml::proxy
