#include "svgscene/index/hit_leaf_geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "svgscene/geometry/clip_geometry.h"
#include "svgscene/geometry/element_outline.h"

namespace svgscene {

const Node* findSvgRoot(const Node& node) {
    std::vector<const Node*> stack;
    for (auto it = node.children.rbegin(); it != node.children.rend(); ++it) stack.push_back(&*it);
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->is_element() && n->element_kind == ElementKind::svg) return n;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    return nullptr;
}

const ovra::spreadclip::Rect* spread_clip_for(
    const std::unordered_map<std::string, ovra::spreadclip::Rect>& clips, const std::string& self) {
    if (clips.empty() || self.empty()) return nullptr;
    auto it = clips.find(self);
    if (it == clips.end() || !(it->second.width > 0) || !(it->second.height > 0)) return nullptr;
    return &it->second;
}

bool is_shape_kind(ElementKind kind) {
    return kind >= ElementKind::path && kind <= ElementKind::polygon;
}

double node_x_or(const Node& node, double fallback) { return node.attr_number("x", fallback); }
double node_y_or(const Node& node, double fallback) { return node.attr_number("y", fallback); }
double node_width_or(const Node& node, double fallback) {
    return node.attr_number("width", fallback);
}
double node_height_or(const Node& node, double fallback) {
    return node.attr_number("height", fallback);
}

bool node_has_idml_self(const Node& node) { return !node.attr("data-idml-self").empty(); }

bool node_is_filled_graphic_frame(const Node& node) {
    return node.attr("data-idml-graphic-frame") == "filled";
}

bool set_leaf_geometry(HitLeaf& leaf, const Node& node, const Mat3& world, const Paint& paint) {
    leaf.world = world;
    leaf.inverse = Mat3{};
    if (std::fabs(world.det()) >= 1e-12) {
        Mat3 inv;
        if (world.invert(inv)) leaf.inverse = inv;
    }
    leaf.scale = std::sqrt(std::max(1e-12, std::fabs(world.det())));
    leaf.path = Path{};
    leaf.polylines.clear();
    leaf.has_curves = leaf.closed = leaf.has_fill = leaf.has_self = false;
    leaf.filled_frame = leaf.evenodd = leaf.stroked = false;
    leaf.half_stroke = 0;
    leaf.box = Rect{};
    Rect local;
    bool keep = true;
    if (leaf.is_image) {
        const double x = node_x_or(node, 0), y = node_y_or(node, 0);
        const double w = node_width_or(node, 0), h = node_height_or(node, 0);
        if (!(w > 0) || !(h > 0)) return false;
        local = Rect{x, y, x + w, y + h};
    } else {
        leaf.path = shape_path(node);
        keep = !leaf.path.empty();
        if (keep) local = leaf.path.bounds();
        keep = keep && !local.is_empty();
        leaf.polylines = leaf.path.flatten(0.1);
        for (const Segment& s : leaf.path.segments) {
            if (s.kind == SegmentKind::quadratic || s.kind == SegmentKind::cubic ||
                s.kind == SegmentKind::arc)
                leaf.has_curves = true;
            if (s.kind == SegmentKind::close) leaf.closed = true;
        }
        leaf.has_fill = !paint.fill_none;
        leaf.has_self = node_has_idml_self(node);
        leaf.filled_frame = node_is_filled_graphic_frame(node);
        leaf.evenodd = paint.evenodd;
        leaf.stroked = paint.stroke && paint.stroke_width > 0;
        leaf.half_stroke = paint.stroke_width * 0.5;
        if (paint.non_scaling) leaf.half_stroke /= std::max(1e-9, leaf.scale);
    }
    if (local.is_empty()) return false;
    Rect box;
    const Point corners[4] = {{local.left, local.top}, {local.right, local.top},
                              {local.right, local.bottom}, {local.left, local.bottom}};
    for (const Point& c : corners) box.add_point_pt(world.map(c));
    if (!leaf.is_image) {
        const double pad = leaf.half_stroke * leaf.scale + 4;
        box.left -= pad;
        box.top -= pad;
        box.right += pad;
        box.bottom += pad;
    }
    leaf.box = box;
    return keep;
}

namespace {

void intersect_into(Rect& box, double l, double t, double r, double b) {
    if (box.is_empty()) return;
    box.left = std::max(box.left, l);
    box.top = std::max(box.top, t);
    box.right = std::min(box.right, r);
    box.bottom = std::min(box.bottom, b);
}

}  // namespace

void apply_leaf_clips(HitLeaf& leaf, const ovra::spreadclip::Rect* spread, const ClipBox& clip) {
    leaf.has_spread_clip = false;
    leaf.spread_clip = {};
    if (spread) {
        leaf.has_spread_clip = true;
        leaf.spread_clip = *spread;
        intersect_into(leaf.box, spread->x, spread->y, spread->x + spread->width,
                       spread->y + spread->height);
    }
    leaf.has_clip = clip.active;
    leaf.clip_box = clip.active ? clip.bounds : Rect{};
    leaf.clip_levels.clear();
    if (clip.active) {
        leaf.clip_levels = clip.levels;
        intersect_into(leaf.box, clip.bounds.left, clip.bounds.top, clip.bounds.right,
                       clip.bounds.bottom);
    }
}

void add_clip_step(ClipBox& clip, const Node& root, const Node& node, const Mat3& m,
                   ElementIndex& index) {
    Rect bounds;
    std::vector<Path> paths;
    std::vector<bool> rules;
    if (!resolve_clip(root, node, m, &bounds, &paths, &index, &rules)) return;
    if (bounds.is_empty()) return;
    if (clip.active) {
        intersect_into(bounds, clip.bounds.left, clip.bounds.top, clip.bounds.right,
                       clip.bounds.bottom);
    }
    clip.bounds = bounds;
    clip.active = true;
    std::vector<ClipShape> level;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        ClipShape shape;
        for (auto& line : paths[i].flatten(0.1)) {
            if (line.size() >= 2) shape.polylines.push_back(std::move(line));
        }
        if (shape.polylines.empty()) continue;
        shape.evenodd = i < rules.size() && rules[i];
        for (const Segment& s : paths[i].segments) {
            if (s.kind == SegmentKind::quadratic || s.kind == SegmentKind::cubic ||
                s.kind == SegmentKind::arc)
                shape.has_curves = true;
        }
        if (shape.has_curves) shape.paths.push_back(std::move(paths[i]));
        level.push_back(std::move(shape));
    }
    if (!level.empty()) clip.levels.push_back(std::move(level));
}

}  // namespace svgscene
