#include "projection/spreads/master_application.h"

#include <algorithm>
#include <cmath>

#include "projection/items/attr_writer.h"
#include "idml/resources/gradient_svg.h"
#include "idml/resources/ui_colours.h"

namespace idml::proxy {

namespace {

constexpr std::int32_t kMaxMasterDepth = 16;

Rect page_rect(const PageItemModel& page) {
    const BoundsAttr b = page.geometric_bounds();
    return {b.left, b.top, b.right - b.left, b.bottom - b.top};
}

std::string label_of(const PageItemModel& master) {
    const std::string name = master.attr("Name");
    return name.empty() ? master.attr("Self") : name;
}

// The master-spread page that applies at `index` on `side` (0: none known).
PageModel pick_master_page(const MasterSpreadModel& master, std::int32_t side,
                           std::int32_t index, bool facing) {
    return master.page_for_side(side, index, facing);
}

MasterSpreadModel master_named(const PageItemModel& handle) {
    if (!handle.resolves() || !handle.model) return {};
    const std::string self = handle.attr("AppliedMaster");
    if (self.empty() || self == "n") return {};
    const PageItemModel found = handle.model->item_by_self(self);
    return found.resolves() ? MasterSpreadModel(found) : MasterSpreadModel{};
}

}  // namespace

std::string open_layer_group(const std::string& spread_self, const PageItemModel& layer,
                             const std::string& transform, bool stub, const std::string& clip_id) {
    std::string out = "  <g";
    append_svg_attr(out, "class", "ovra-idml-layer");
    append_svg_attr(out, "data-idml-spread", spread_self);
    append_svg_attr(out, "data-idml-layer", layer.attr("Self"));
    append_svg_attr(out, "data-ovra-layer-name", layer.attr("Name"));
    const svgscene::Node* node = layer.node();
    const std::string color = node ? layer_colour_hex(*node) : std::string();
    if (!color.empty()) append_svg_attr(out, "data-ovra-color", color);
    append_svg_attr(out, "transform", transform);
    if (!clip_id.empty()) append_svg_attr(out, "clip-path", "url(#" + clip_id + ")");
    if (layer.attr("Visible") == "false") append_svg_attr(out, "display", "none");
    if (layer.attr("Locked") == "true") append_svg_attr(out, "data-ovra-locked", "true");
    if (layer.attr("Printable") == "false") append_svg_attr(out, "data-ovra-screen-only", "1");
    if (stub) append_svg_attr(out, "data-ovra-idml-stub", "true");
    out += ">\n";
    return out;
}

MasterApplication master_application_for_page(const SpreadModel& spread, const PageModel& page,
                                              std::int32_t page_index, bool facing) {
    MasterApplication app;
    app.page = page.attr("Self");
    app.spread = spread.attr("Self");
    const MasterSpreadModel master = page.applied_master();
    if (!master.resolves()) {
        app.reason = "no applied master";
        return app;
    }
    app.master = master.attr("Self");
    const PageModel master_page = master.page_for(spread, page_index, facing);
    app.master_page = master_page.attr("Self");
    const Mat2x3 m = master_page.resolves() ? master_page.item_transform().matrix : Mat2x3{};
    Mat2x3 m_inverse;
    if (!mat_invert(m, m_inverse)) {
        app.reason = "master page transform is singular";
        return app;
    }
    const Mat2x3 t = page.master_page_transform().matrix;
    Mat2x3 t_inverse;
    if (!mat_invert(t, t_inverse)) {
        app.reason = "MasterPageTransform is singular";
        return app;
    }
    const Mat2x3 v = page.item_transform().matrix;
    const Mat2x3 a = spread.item_transform().matrix;
    app.item_matrix = mat_concat(mat_concat(mat_concat(m_inverse, t), v), a);
    app.clip_matrix = mat_concat(t_inverse, m);
    app.page_rect = page_rect(page);
    app.ok = true;
    build_master_levels(app, master, master_page, t, t_inverse, v, a, facing);
    return app;
}

void build_master_levels(MasterApplication& app, const MasterSpreadModel& master,
                         const PageModel& master_page, const Mat2x3& t, const Mat2x3& t_inverse,
                         const Mat2x3& v, const Mat2x3& a, bool facing) {
    app.levels.clear();
    app.cycle.clear();
    app.levels.push_back({0, app.master, app.master_page, app.item_matrix, app.clip_matrix,
                          master_clip_id(app.page)});
    Mat2x3 chain = mat_concat(mat_concat(t, v), a);
    Mat2x3 clip_chain = t_inverse;
    std::vector<std::string> names = {label_of(master)};
    std::set<std::string> seen = {master.attr("Self")};
    MasterSpreadModel current = master;
    PageModel current_page = master_page;
    for (std::int32_t k = 1; k <= kMaxMasterDepth; ++k) {
        MasterSpreadModel next;
        if (current_page.resolves()) next = master_named(current_page);
        if (!next.resolves() && current.resolves()) next = master_named(current);
        if (!next.resolves()) break;
        const std::string next_self = next.attr("Self");
        names.push_back(label_of(next));
        if (seen.count(next_self)) {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (i) app.cycle += " -> ";
                app.cycle += names[i];
            }
            break;
        }
        seen.insert(next_self);
        std::int32_t i = page_index_in_spread(current, current_page.attr("Self"));
        if (i < 0) i = 0;
        const PageModel next_page = pick_master_page(next, current.geometric_side(i), i, facing);
        const Mat2x3 s = current_page.resolves() ? current_page.master_page_transform().matrix : Mat2x3{};
        Mat2x3 s_inverse;
        if (!mat_invert(s, s_inverse)) break;
        chain = mat_concat(s, chain);
        clip_chain = mat_concat(clip_chain, s_inverse);
        const Mat2x3 tn = next_page.resolves() ? next_page.item_transform().matrix : Mat2x3{};
        Mat2x3 tn_inverse;
        if (!mat_invert(tn, tn_inverse)) break;
        const std::string next_page_self = next_page.attr("Self");
        app.levels.push_back({k, next_self, next_page_self, mat_concat(tn_inverse, chain),
                              mat_concat(clip_chain, tn),
                              master_level_clip_id(app.page, next_page_self.empty() ? next_self
                                                                                    : next_page_self)});
        current = next;
        current_page = next_page;
    }
    std::reverse(app.levels.begin(), app.levels.end());
}

Rect master_clip_rect(const std::vector<PageModel>& pages, const PageModel& page) {
    Rect out = page_rect(page);
    Mat2x3 inverse;
    if (!mat_invert(page.item_transform().matrix, inverse)) return out;
    for (const PageModel& other : pages) {
        const Rect b = other.spread_bounds();
        if (!(b.width > 0) || !(b.height > 0)) continue;
        out = rect_union(out, transformed_bounds(inverse, b));
    }
    return out;
}

std::string master_clip_id(const std::string& page_self) {
    return "idmlmasterclip_" + sanitize_id(page_self);
}

std::string master_level_clip_id(const std::string& page_self, const std::string& other_self) {
    return "idmlmasterclip_" + sanitize_id(page_self) + "_" + sanitize_id(other_self);
}

std::int32_t page_index_in_spread(const PageItemModel& spread, const std::string& page_self) {
    if (!spread.resolves() || page_self.empty()) return -1;
    const std::vector<PageModel> pages = SpreadModel(spread).pages();
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].attr("Self") == page_self) return static_cast<std::int32_t>(i);
    return -1;
}

std::string master_aux_id(const std::string& item_self, const std::string& page_self) {
    return "idmlaux:master:" + item_self + "@" + page_self;
}
std::string master_text_id(const std::string& item_self, const std::string& page_self) {
    return "idmlmtext_" + sanitize_id(item_self) + "_" + sanitize_id(page_self);
}
std::string master_text_path_host_id(const std::string& item_self, const std::string& page_self) {
    return "idmlmtph_" + sanitize_id(item_self) + "_" + sanitize_id(page_self);
}
std::string master_text_path_id(const std::string& item_self, const std::string& page_self) {
    return "idmlmtp_" + sanitize_id(item_self) + "_" + sanitize_id(page_self);
}

}  // namespace idml::proxy

namespace idml {

namespace {

// Overlap of [a0, a0 + al] and [b0, b0 + bl] by more than 1e-6; a degenerate extent counts when
// it lies within the other range widened by 1e-6.
bool axis_overlaps(double a0, double al, double b0, double bl) {
    constexpr double eps = 1e-6;
    if (!(al > 0)) return a0 >= b0 - eps && a0 <= b0 + bl + eps;
    if (!(bl > 0)) return b0 >= a0 - eps && b0 <= a0 + al + eps;
    return std::min(a0 + al, b0 + bl) - std::max(a0, b0) > eps;
}

}  // namespace

bool master_item_overlaps(const PageItemModel& item, const Rect& rect) {
    if (!(rect.width > 0) && !(rect.height > 0)) return true;
    if (!item.resolves()) return true;
    const PathGeometry path = item.path_geometry_in_parent();
    Rect b;
    if (path.point_count() > 0) {
        b = subpaths_bounds(path);
    } else if (item.geometric_bounds().valid) {
        b = item.spread_bounds();
    } else {
        return true;
    }
    if (!std::isfinite(b.x) || !std::isfinite(b.y) || !std::isfinite(b.width) ||
        !std::isfinite(b.height))
        return true;
    return axis_overlaps(b.x, b.width, rect.x, rect.width) &&
           axis_overlaps(b.y, b.height, rect.y, rect.height);
}

}  // namespace idml
