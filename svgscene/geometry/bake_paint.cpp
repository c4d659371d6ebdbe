#include "svgscene/geometry/bake_paint.h"

#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "svgscene/geometry/bake_shape.h"
#include "svgscene/geometry/element_id_allocator.h"
#include "svgscene/geometry/geometry_numbers.h"
#include "svgscene/geometry/path_data.h"
#include "svgscene/geometry/viewport_geometry.h"
#include "svgscene/geometry/world_bounds.h"

namespace svgscene {

namespace {

const bool kScaleStrokes = true;
const bool kTransformPatterns = false;

bool is_user_space_server(const Node& n) {
    if (!n.is_element()) return false;
    switch (n.element_kind) {
        case ElementKind::linear_gradient:
        case ElementKind::radial_gradient: return n.attr("gradientUnits") == "userSpaceOnUse";
        case ElementKind::pattern: return n.attr("patternUnits") == "userSpaceOnUse";
        default: return false;
    }
}

// Zeroes the node ids of a subtree so that inserting it mints fresh ones.
void clear_subtree_ids(Node& node) {
    std::vector<Node*> stack{&node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        n->nid = 0;
        for (Node& c : n->children) stack.push_back(&c);
    }
}

void set_id_attribute(Node& copy, const std::string& id) {
    for (Attribute& a : copy.attrs) {
        if (a.name != "id") continue;
        a.value = id;
        a.has_value = true;
        a.raw.clear();
        a.dirty = true;
        return;
    }
    Attribute a;
    a.lead = " ";
    a.name = "id";
    a.has_value = true;
    a.quote = '"';
    a.value = id;
    a.dirty = true;
    copy.attrs.push_back(std::move(a));
}

}  // namespace

bool scale_strokes_enabled() { return kScaleStrokes; }
bool transform_patterns_enabled() { return kTransformPatterns; }

std::string fill_url_id(const std::string& fill) {
    if (fill.size() < 4 || fill.compare(0, 4, "url(") != 0) return {};
    const std::size_t hash = fill.find('#');
    if (hash == std::string::npos) return {};
    const std::size_t close = fill.find(')', hash + 1);
    std::string id = fill.substr(hash + 1, (close == std::string::npos ? fill.size() : close) -
                                               hash - 1);
    while (!id.empty() && (id.back() == ' ' || id.back() == '"' || id.back() == '\''))
        id.pop_back();
    return id;
}

void collect_fill_users(const Node& node, const std::string& id, std::vector<std::uint64_t>& out) {
    std::vector<const Node*> stack{&node};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->is_element() && fill_url_id(n->attr("fill")) == id) out.push_back(n->nid);
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
}

void bake_paint_transform(const Node& root, Transaction& txn,
                          const std::vector<std::uint64_t>& moved, const Point& delta) {
    if (delta.x == 0 && delta.y == 0) return;
    const std::unordered_set<std::uint64_t> moved_set(moved.begin(), moved.end());

    std::vector<std::uint64_t> servers;  // in the order first met
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> users;
    for (std::uint64_t id : moved) {
        const Node* n = root.find_descendant(id);
        if (!n || !n->is_element()) continue;
        const std::string g = fill_url_id(n->attr("fill"));
        if (g.empty()) continue;
        const Node* server = find_element_by_id(root, g);
        if (!server || !is_user_space_server(*server)) continue;
        auto [it, fresh] = users.try_emplace(server->nid);
        if (fresh) servers.push_back(server->nid);
        it->second.push_back(id);
    }
    if (servers.empty()) return;
    IdAllocator ids(root);

    for (std::uint64_t sid : servers) {
        const Node* server = root.find_descendant(sid);
        if (!server) continue;
        const std::vector<std::uint64_t>& moved_users = users[sid];
        const Mat3 L = Mat3::linear_inverse(node_world_matrix(root, moved_users.front()));
        const double k = L.a * delta.x + L.c * delta.y;
        const double l = L.b * delta.x + L.d * delta.y;
        if (k == 0 && l == 0) continue;
        const char* name = server->element_kind == ElementKind::pattern ? "patternTransform"
                                                                        : "gradientTransform";
        const Mat3 product = Mat3::concat(Mat3::translate(k, l), parse_transform(server->attr(name)));
        const std::string text = matrix_attr_text(product);

        std::vector<std::uint64_t> fillers;
        collect_fill_users(root, server->attr("id"), fillers);
        bool shared = false;
        for (std::uint64_t f : fillers) {
            if (!moved_set.count(f)) {
                shared = true;
                break;
            }
        }
        const Node* parent = shared ? find_parent_of(root, sid) : nullptr;
        if (!parent) {
            txn.set_attr(sid, name, text);
            continue;
        }
        // Unmoved elements share the server: the moved ones get a translated copy of it.
        const std::string new_id = ids.next();
        Node copy = *server;
        clear_subtree_ids(copy);
        set_id_attribute(copy, new_id);
        std::size_t index = parent->children.size();
        for (std::size_t i = 0; i < parent->children.size(); ++i) {
            if (parent->children[i].nid == sid) {
                index = i + 1;
                break;
            }
        }
        const std::uint64_t copy_id = txn.insert(parent->nid, index, std::move(copy));
        if (copy_id == 0) continue;
        txn.set_attr(copy_id, name, text);
        for (std::uint64_t user : moved_users)
            txn.set_attr(user, "fill", "url(#" + new_id + ")");
    }
}

void scale_stroke_widths(const Node& root, Transaction& txn, const std::vector<std::uint64_t>& ids,
                         double factor) {
    if (!std::isfinite(factor) || std::fabs(factor - 1) < 1e-6) return;
    for (std::uint64_t id : ids) {
        const Node* n = root.find_descendant(id);
        if (!n || !n->is_element()) continue;
        if (n->attr("vector-effect") == "non-scaling-stroke") continue;
        const std::string stroke = n->attr("stroke");
        const bool stroked = !stroke.empty() && stroke != "none";
        if (!stroked && !n->find_attr("stroke-width")) continue;
        const double w = n->attr_number("stroke-width", 1);
        if (std::isfinite(w)) txn.set_attr(id, "stroke-width", format_number(factor * w));
    }
}

}  // namespace svgscene
