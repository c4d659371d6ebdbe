#include "svgscene/index/frame_edge_index.h"

#include <algorithm>

#include "svgscene/geometry/element_outline.h"
#include "svgscene/core/scene.h"

std::uint32_t ovra_hex_color(std::string_view text, std::uint32_t fallback) {
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (text.size() < 4 || text[0] != '#') return fallback;
    const std::size_t n = text.size() >= 7 ? 6 : 3;
    std::uint32_t rgb = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        const int d = digit(text[i]);
        if (d < 0) return fallback;
        rgb = n == 6 ? (rgb << 4) | std::uint32_t(d) : (rgb << 8) | std::uint32_t(d * 17);
    }
    return 0xFF000000u | rgb;
}

namespace svgscene {

namespace {

bool is_colour_group(const Node& n) {
    return n.is_element() && n.element_kind == ElementKind::g && !n.attr("data-ovra-color").empty();
}

bool is_empty_frame(const Node& n) {
    const ElementKind k = n.element_kind;
    return n.is_element() &&
           ((k >= ElementKind::path && k <= ElementKind::ellipse) || k == ElementKind::polygon) &&
           n.attr("data-idml-graphic-frame") == "empty";
}

// Pre-order walk with an explicit stack (hostile nesting depth must not exhaust the call stack)
// handing every node its world matrix, the layer colour in force and whether it lies in text.
template <class Visit>
void walk_with_colours(const Node& root, Visit&& visit) {
    struct Item {
        const Node* node;
        Mat3 parent;
        std::uint32_t colour;
        bool in_text;
    };
    std::vector<Item> stack{{&root, Mat3{}, kDefaultFrameColour, false}};
    while (!stack.empty()) {
        Item item = stack.back();
        stack.pop_back();
        const Node& n = *item.node;
        Mat3 world = item.parent;
        if (n.is_element()) {
            world = Mat3::concat(item.parent, local_transform(n));
            if (is_colour_group(n))
                item.colour = ovra_hex_color(n.attr("data-ovra-color"), kDefaultFrameColour);
            if (is_text_element(n)) item.in_text = true;
        }
        visit(n, world, item.colour, item.in_text);
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
            stack.push_back({&*it, world, item.colour, item.in_text});
    }
}

}  // namespace

void FrameEdgeIndex::collect(const Node* root, std::vector<FrameEdgeEntry>& out_entries,
                             FrameEdgesBySelf& out_by_self, bool& out_text_frames_in_text) {
    out_entries.clear();
    out_by_self.clear();
    out_text_frames_in_text = false;
    if (!root) return;
    walk_with_colours(*root, [&](const Node& n, const Mat3& world, std::uint32_t colour,
                                 bool in_text) {
        ++nodes_visited;
        if (!n.is_element() || local_name(n.name) != "path" ||
            n.attr("data-idml-kind") != "TextFrame")
            return;
        const std::string self = n.attr("data-idml-self");
        if (self.empty()) return;
        out_by_self[self].push_back(out_entries.size());
        out_entries.push_back({n.nid, self, world, colour});
        if (in_text) out_text_frames_in_text = true;
    });
}

bool FrameEdgeIndex::refresh(const SceneCacheKey& key) {
    if (valid && key.usable && key.scene == scene && key.generation == generation) return false;
    entries.clear();
    by_self.clear();
    text_frames_in_text = false;
    if (key.scene) collect(&key.scene->document.root, entries, by_self, text_frames_in_text);
    scene = key.scene;
    generation = key.generation;
    valid = key.scene != nullptr;
    ++builds;
    return true;
}

std::vector<std::size_t> frame_edge_entries_for(const FrameEdgesBySelf& by_self,
                                                const std::set<std::string>& selves) {
    std::vector<std::size_t> out;
    for (const std::string& self : selves) {
        auto it = by_self.find(self);
        if (it != by_self.end()) out.insert(out.end(), it->second.begin(), it->second.end());
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<SelectionIndex::EmptyFrame> collect_empty_frames(const Node& root) {
    struct Level {
        const Node* node;
        std::size_t next;
        std::uint64_t colour_owner;
        bool in_text;
    };
    std::vector<SelectionIndex::EmptyFrame> out;
    std::vector<Level> stack;
    std::vector<Mat3> matrices;  // per stack level, valid below `valid`
    std::size_t valid = 0;
    auto visit = [&](const Node& n, std::uint64_t owner, bool in_text) {
        if (is_colour_group(n)) owner = n.nid;
        stack.push_back({&n, 0, owner, in_text});
        if (matrices.size() < stack.size()) matrices.resize(stack.size());
        if (is_empty_frame(n)) {
            for (std::size_t i = valid; i < stack.size(); ++i) {
                matrices[i] = i == 0 ? Mat3{}
                                     : Mat3::concat(matrices[i - 1], local_transform(*stack[i].node));
            }
            valid = stack.size();
            out.push_back({n.nid, matrices[stack.size() - 1], owner, in_text});
        }
        if (n.is_element() && is_text_element(n)) stack.back().in_text = true;
    };
    visit(root, 0, false);
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next < top.node->children.size()) {
            const Node& child = top.node->children[top.next++];
            const std::uint64_t owner = top.colour_owner;
            const bool in_text = top.in_text;
            visit(child, owner, in_text);
        } else {
            stack.pop_back();
            valid = std::min(valid, stack.size());
        }
    }
    return out;
}

void EmptyFrameList::refresh(Scene& sc, std::uint64_t scene_generation) {
    frames = collect_empty_frames(sc.document.root);
    frames_in_text = std::any_of(frames.begin(), frames.end(),
                                 [](const SelectionIndex::EmptyFrame& f) { return f.in_text; });
    ++builds;
    scene = &sc;
    generation = scene_generation;
    valid = true;
}

std::uint32_t empty_frame_colour(Scene& scene, std::uint64_t colour_owner) {
    const Node* owner = colour_owner != 0 ? scene.find_node(colour_owner) : nullptr;
    if (!owner) return kDefaultFrameColour;
    return ovra_hex_color(owner->attr("data-ovra-color"), kDefaultFrameColour);
}

void for_each_empty_graphic_frame(Scene& scene, const SelectionIndex* index,
                                  const EmptyFrameList* list, const EmptyFrameCallback& callback) {
    if (index) {
        for (std::uint64_t id : index->empty_graphic_frames) {
            const Node* node = scene.find_node(id);
            auto entry = index->entries.find(id);
            if (!node || !node->is_element() || entry == index->entries.end()) continue;
            callback(*node, entry->second.world,
                     empty_frame_colour(scene, entry->second.colour_owner));
        }
        return;
    }
    if (list) {
        for (const SelectionIndex::EmptyFrame& f : list->frames) {
            const Node* node = scene.find_node(f.node_id);
            if (!node || !node->is_element()) continue;
            callback(*node, f.world, empty_frame_colour(scene, f.colour_owner));
        }
        return;
    }
    walk_with_colours(scene.document.root,
                      [&](const Node& n, const Mat3& world, std::uint32_t colour, bool) {
                          if (n.is_element() && n.attr("data-idml-graphic-frame") == "empty")
                              callback(n, world, colour);
                      });
}

}  // namespace svgscene
