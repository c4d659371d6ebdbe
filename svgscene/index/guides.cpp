#include "svgscene/index/guides.h"

#include <cmath>
#include <vector>

#include "svgscene/geometry/geometry_numbers.h"
#include "svgscene/core/number_text.h"
#include "svgscene/core/scene.h"
#include "svgscene/geometry/world_bounds.h"
#include "svgscene/index/world_matrix_cache.h"

namespace svgscene {

namespace {

// Coordinates are read locale-free; a missing or unreadable one is 0.
double coordinate(const Node& guide, const char* name) {
    double v = 0;
    if (read_leading_number(guide.attr(name), v) == 0) return 0;
    return v;
}

template <class Fn>
void for_each_guide(const Node& layer, const Mat3& layer_world, const Mat3& view,
                    double display_scale, Point p, Fn&& fn) {
    const Mat3 to_view = Mat3::concat(view, layer_world);
    for (const Node& g : layer.children) {
        if (!g.is_element() || g.attr("data-ovra-guide").empty()) continue;
        Point a = to_view.map({coordinate(g, "x1"), coordinate(g, "y1")});
        Point b = to_view.map({coordinate(g, "x2"), coordinate(g, "y2")});
        a = {a.x / display_scale, a.y / display_scale};
        b = {b.x / display_scale, b.y / display_scale};
        if (fn(g, distance_to_segment(p, a, b))) return;
    }
}

}  // namespace

bool is_guides_layer(const Node& node) {
    return node.is_element() &&
           (node.attr("id") == "ovra_guides_layer" || !node.attr("data-ovra-guides-layer").empty());
}

const Node* find_guides_layer(const Node& node) {
    std::vector<const Node*> stack{&node};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (is_guides_layer(*n)) return n;
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    return nullptr;
}

Node* GuidesLayerCache::find(Scene& sc, const SceneCacheKey& key, Mat3* out_matrix,
                             WorldMatrixCache* cache) {
    if (!key.usable || !valid || key.scene != scene || key.generation != generation) {
        Node& root = sc.document.root;
        const Node* layer = is_guides_layer(root) ? &root : nullptr;
        for (std::size_t i = 0; !layer && i < root.children.size(); ++i)
            layer = find_guides_layer(root.children[i]);
        layer_id = layer ? layer->nid : 0;
        world = Mat3{};
        if (layer) {
            world = cache ? cache->world_of(&sc, root, layer_id) : node_world_matrix(root, layer_id);
        }
        scene = key.scene;
        generation = key.generation;
        valid = key.usable;
    }
    if (out_matrix) *out_matrix = world;
    return layer_id != 0 ? sc.find_node(layer_id) : nullptr;
}

double distance_to_segment(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = dx * dx + dy * dy;
    double t = 0;
    if (len > 1e-12) t = std::fmin(1.0, std::fmax(0.0, ((p.x - a.x) * dx + (p.y - a.y) * dy) / len));
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

bool any_guide_near(const Node& layer, const Mat3& layer_world, const Mat3& view,
                    double display_scale, Point p, double tolerance) {
    bool near = false;
    for_each_guide(layer, layer_world, view, display_scale, p, [&](const Node&, double d) {
        near = d <= tolerance;
        return near;
    });
    return near;
}

bool nearest_guide(const Node& layer, const Mat3& layer_world, const Mat3& view,
                   double display_scale, Point p, double tolerance, std::string& out_id,
                   std::string& out_orientation, double& out_coordinate) {
    double best = tolerance;
    bool any = false;
    for_each_guide(layer, layer_world, view, display_scale, p, [&](const Node& g, double d) {
        if (g.attr("id").empty() || g.attr("data-ovra-guide-locked") == "true") return false;
        if (d <= best) {
            best = d;
            any = true;
            out_id = g.attr("id");
            out_orientation = g.attr("data-ovra-guide");
            out_coordinate = coordinate(g, out_orientation == "v" ? "x1" : "y1");
        }
        return false;
    });
    return any;
}

void GuideThresholds::reset(std::uint64_t owner_tag, std::uint64_t scene_generation) {
    tag = owner_tag;
    generation = scene_generation;
    table.clear();
    has_entries = false;
}

void GuideThresholds::set(const std::string& guide_id, double threshold) {
    if (!(threshold > 5.0)) return;  // 5 % or less: always shown
    table[guide_id] = threshold;
    has_entries = true;
}

bool GuideThresholds::hides(const Node& guide, double zoom_percent) const {
    if (!has_entries || !(zoom_percent > 0)) return false;
    auto it = table.find(guide.attr("id"));
    return it != table.end() && it->second > zoom_percent + 1e-9;
}

bool Scene::move_guide(std::uint64_t id, double coordinate_value) {
    Node* node = find_node(id);
    if (!node) return false;
    const std::string orientation = node->attr("data-ovra-guide");
    if (orientation.empty()) return false;
    const std::string text = format_number(std::round(coordinate_value));  // halves away from 0
    const bool vertical = orientation == "v";
    const char* first = vertical ? "x1" : "y1";
    const char* second = vertical ? "x2" : "y2";
    if (node->attr(first) == text && node->attr(second) == text) return false;
    Transaction tx = begin("Move Guide", 0);
    tx.set_attr(id, first, text);
    tx.set_attr(id, second, text);
    if (tx.change_set.changes.empty()) {
        rollback(tx);
        return false;
    }
    commit(tx);
    return true;
}

}  // namespace svgscene
