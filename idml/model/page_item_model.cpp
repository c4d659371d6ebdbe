// Reading through handles: attributes, element and item kinds, child items, geometry (bounds,
// transforms, paths), layer, frame fitting and master-item overrides.
#include "idml/model/page_item_model.h"

#include <algorithm>
#include <cstdint>

#include "foundation/number_conversion.h"
#include "idml/model/doc_model.h"
#include "idml/model/object_style_cascade.h"
#include "idml/model/page_geometry.h"
#include "idml/package/package_scene.h"
#include "idml/package/reference_text.h"

namespace idml {

svgscene::Node* PageItemModel::node() const {
    if (!model || part == -1 || node_id == 0) return nullptr;
    return model->node_at(part, node_id);
}

std::optional<std::string> PageItemModel::attr_opt(const std::string& name) const {
    const svgscene::Node* n = node();
    if (!n) return std::nullopt;
    svgscene::AttrValue v = n->attr_opt(name);
    if (!v.present) return std::nullopt;
    return std::move(v.value);
}

std::string PageItemModel::attr(const std::string& name) const {
    return attr_opt(name).value_or(std::string());
}

bool PageItemModel::has_attr(const std::string& name) const { return attr_opt(name).has_value(); }

std::string PageItemModel::element_name() const {
    const svgscene::Node* n = node();
    return n ? std::string(svgscene::local_name(n->name)) : std::string();
}

std::int32_t PageItemModel::kind() const { return item_kind_of(element_name()); }

std::string PageItemModel::part_path() const {
    if (!model) return {};
    const PackagePart* p = model->package_scene()->part(part);
    return p ? p->path : std::string();
}

std::vector<PageItemModel> PageItemModel::child_items() const {
    std::vector<PageItemModel> out;
    const svgscene::Node* n = node();
    if (!n) return out;
    for (const svgscene::Node& child : n->children) {
        if (child.is_element() && is_page_item_element(std::string(svgscene::local_name(child.name))))
            out.emplace_back(model, part, child.nid);
    }
    return out;
}

PageItemModel PageItemModel::first_child_item() const {
    const svgscene::Node* n = node();
    if (!n) return {};
    for (const svgscene::Node& child : n->children) {
        if (child.is_element() &&
            is_placed_graphic_name(std::string(svgscene::local_name(child.name))))
            return {model, part, child.nid};
    }
    return {};
}

std::string PageItemModel::base_name() const { return attr("BaseName"); }

std::vector<double> PageItemModel::color_value() const {
    std::vector<double> out;
    (void)parse_number_list(attr("ColorValue"), out);
    return out;
}

BoundsAttr PageItemModel::geometric_bounds() const {
    const svgscene::Node* n = node();
    if (!n) return {};
    if (is_page_without_geometry(*n)) return preferred_page_bounds(*model);
    return read_bounds_attr(*n, "GeometricBounds");
}

MatrixAttr PageItemModel::item_transform() const {
    const svgscene::Node* n = node();
    if (!n) return {};
    if (is_page_without_geometry(*n)) {
        MatrixAttr derived = derived_page_transform(*this);
        if (derived.valid) return derived;
    }
    return read_matrix_attr(*n, "ItemTransform");
}

MatrixAttr PageItemModel::master_page_transform() const {
    const svgscene::Node* n = node();
    return n ? read_matrix_attr(*n, "MasterPageTransform") : MatrixAttr{};
}

namespace {

Rect bounds_rect(const BoundsAttr& b) {
    return {b.left, b.top, b.right - b.left, b.bottom - b.top};
}

}  // namespace

Rect PageItemModel::spread_bounds() const {
    if (!resolves()) return {};
    return transformed_bounds(item_transform().matrix, bounds_rect(geometric_bounds()));
}

Rect PageItemModel::bounds_in(const PageItemModel& other) const {
    if (!resolves()) return {};
    const Mat2x3 m = mat_concat(item_transform().matrix, other.item_transform().matrix);
    return transformed_bounds(m, bounds_rect(geometric_bounds()));
}

Mat2x3 PageItemModel::transform_to_spread() const {
    Mat2x3 result;
    if (!model || part < 0 || node_id == 0 || !model->usable_part(part)) return result;
    const svgscene::Node* top = model->root(part);
    std::vector<const svgscene::Node*> chain;
    if (!top || !element_path_to(*top, node_id, chain)) return result;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const MatrixAttr m = read_matrix_attr(**it, "ItemTransform");
        if (m.present && m.valid) result = mat_concat(result, m.matrix);
    }
    return result;
}

Rect PageItemModel::graphic_bounds() const {
    const svgscene::Node* bounds = find_child(find_child(node(), "Properties"), "GraphicBounds");
    if (!bounds) return {};
    double v[4];
    const char* names[4] = {"Left", "Top", "Right", "Bottom"};
    for (int i = 0; i < 4; ++i) {
        const svgscene::Attribute* a = bounds->find_attr(names[i]);
        if (!a || !parse_number(a->value, v[i])) return {};
    }
    return {v[0], v[1], v[2] - v[0], v[3] - v[1]};
}

PathGeometry PageItemModel::path_geometry() const {
    PathGeometry path;
    if (const svgscene::Node* n = node()) (void)item_path_geometry(*n, path);
    return path;
}

PathGeometry PageItemModel::path_geometry_in_parent() const {
    PathGeometry path = path_geometry();
    const Mat2x3 m = item_transform().matrix;
    for (auto& subpath : path.subpaths) {
        for (PathPoint& point : subpath) point = transform_path_point(point, m);
    }
    return path;
}

PageItemModel PageItemModel::layer() const {
    const std::string self = attr("ItemLayer");
    if (self.empty() || is_null_ref(self) || !model) return {};
    const PartNodeRef ref = model->find_self(self);
    if (ref.part == -1 || ref.node == 0) return {};
    return {model, ref.part, ref.node};
}

FrameFitting PageItemModel::frame_fitting() const {
    FrameFitting out;
    const svgscene::Node* n = node();
    if (!n) return out;
    const svgscene::Node* element = find_child(n, "FrameFittingOption");
    EffectiveElement merged;
    if (!element) {
        merged = effective_item_element(*model, *this, "FrameFittingOption", "");
        element = node_or_null(merged);
        if (!element) return out;
    }
    out.present = true;
    out.auto_fit = std::string_view(element->attr_cstr("AutoFit")) == "true";
    double value = 0;
    if (parse_number(element->attr_cstr("LeftCrop"), value)) out.left_crop = value;
    if (parse_number(element->attr_cstr("TopCrop"), value)) out.top_crop = value;
    if (parse_number(element->attr_cstr("RightCrop"), value)) out.right_crop = value;
    if (parse_number(element->attr_cstr("BottomCrop"), value)) out.bottom_crop = value;
    out.fitting_on_empty_frame = element->attr_cstr("FittingOnEmptyFrame");
    out.fitting_alignment = element->attr_cstr("FittingAlignment");
    return out;
}

std::set<std::string> PageItemModel::overridden_master_items() const {
    std::set<std::string> out;
    if (!resolves()) return out;
    for (const auto& [master_item, override_self] : override_pairs(*this)) {
        if (master_item.empty() || override_self.empty()) continue;
        if (is_null_ref(override_self) || model->find_self(override_self).part != -1)
            out.insert(master_item);
    }
    return out;
}

std::string PageItemModel::override_for(const std::string& master_item_self) const {
    if (master_item_self.empty()) return {};
    for (const auto& [master_item, override_self] : override_pairs(*this)) {
        if (master_item == master_item_self) return override_self;
    }
    return {};
}

std::string PageItemModel::applied_master_attr() const { return attr("AppliedMaster"); }

std::optional<std::int32_t> PageItemModel::page_number_start() const {
    double value = 0;
    const std::optional<std::string> text = attr_opt("PageNumberStart");
    if (!text || !parse_number(*text, value)) return std::nullopt;
    const std::int64_t whole = qv::truncate_to_int64(value);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(whole, INT32_MIN, INT32_MAX));
}

MarginPreferenceInfo PageItemModel::margin_preference() const {
    const svgscene::Node* element = find_child(node(), "MarginPreference");
    return element ? read_margin_preference(*element) : MarginPreferenceInfo{};
}

TokenPairs override_pairs(const PageItemModel& item) {
    return parse_token_pairs(item.attr("OverrideList"));
}

bool element_path_to(const svgscene::Node& start, std::uint64_t id,
                     std::vector<const svgscene::Node*>& out) {
    out.clear();
    // Depth-first without recursion; each frame remembers the next child to visit.
    struct Frame {
        const svgscene::Node* node;
        std::size_t next;
    };
    std::vector<Frame> stack{{&start, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == 0 && top.node->nid == id) {
            for (const Frame& f : stack) {
                if (f.node->is_element()) out.push_back(f.node);
            }
            return true;
        }
        if (top.next >= top.node->children.size()) {
            stack.pop_back();
            continue;
        }
        const svgscene::Node* child = &top.node->children[top.next++];
        stack.push_back({child, 0});
    }
    return false;
}

}  // namespace idml
