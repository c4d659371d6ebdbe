#include "svgscene/index/selection_index.h"

#include <algorithm>
#include <cmath>

#include "svgscene/geometry/element_outline.h"
#include "svgscene/index/hit_filter.h"
#include "svgscene/index/hit_leaf_geometry.h"
#include "svgscene/core/scene.h"

namespace svgscene {

namespace {

bool is_colour_group(const Node& n) {
    return n.is_element() && n.element_kind == ElementKind::g && !n.attr("data-ovra-color").empty();
}

bool is_empty_frame_kind(ElementKind k) {
    return (k >= ElementKind::path && k <= ElementKind::ellipse) || k == ElementKind::polygon;
}

}  // namespace

void SelectionIndex::clear() {
    entries.clear();
    ids_by_nid_text.clear();
    texts.clear();
    orphan_area_frames.clear();
    text_boxes.clear();
    filled_graphic_frames.clear();
    empty_graphic_frames.clear();
    selectable_shapes.clear();
    text_subtrees.clear();
}

bool SelectionIndex::covers(Scene& scene, const std::vector<std::uint64_t>& ids) const {
    for (std::uint64_t id : ids) {
        if (!entries.count(id) && scene.find_node(id)) return false;
    }
    return true;
}

void SelectionIndex::index_subtree(const Node& node, const Mat3& parent_world,
                                   std::uint64_t text_id, std::uint64_t colour_owner) {
    TextSubtree& record = text_subtrees[text_id];
    std::vector<std::pair<const Node*, Mat3>> stack{{&node, parent_world}};
    while (!stack.empty()) {
        auto [n, parent] = stack.back();
        stack.pop_back();
        const Mat3 world = n->is_element() ? Mat3::concat(parent, local_transform(*n)) : parent;
        Entry entry;
        entry.world = world;
        entry.colour_owner = colour_owner;
        entries[n->nid] = entry;
        record.ids.push_back(n->nid);
        if (n->is_element()) {
            const std::string nid_text = n->attr("data-ovra-nid");
            if (!nid_text.empty()) {
                ids_by_nid_text.emplace(nid_text, n->nid);
                record.nid_texts.emplace_back(nid_text, n->nid);
            }
        }
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it)
            stack.emplace_back(&*it, world);
    }
}

bool SelectionIndex::refresh_text(const Node& text) {
    auto entry_it = entries.find(text.nid);
    auto record_it = text_subtrees.find(text.nid);
    if (entry_it == entries.end() || record_it == text_subtrees.end()) return false;
    const Entry text_entry = entry_it->second;
    TextSubtree& record = record_it->second;
    for (std::uint64_t id : record.ids) entries.erase(id);
    for (const auto& [nid_text, id] : record.nid_texts) {
        auto it = ids_by_nid_text.find(nid_text);
        if (it != ids_by_nid_text.end() && it->second == id) ids_by_nid_text.erase(it);
    }
    record.ids.clear();
    record.nid_texts.clear();
    for (const Node& child : text.children)
        index_subtree(child, text_entry.world, text.nid, text_entry.colour_owner);
    auto pos = std::find(texts.begin(), texts.end(), text.nid);
    if (pos != texts.end()) {
        const auto i = static_cast<std::size_t>(pos - texts.begin());
        if (i < text_boxes.size()) text_boxes[i] = text_box_of(text, text_entry);
    }
    return true;
}

Rect text_box_of(const Node& text, const SelectionIndex::Entry& entry) {
    if (entry.link4 != 0) return Rect{};
    Rect bounds;
    if (!text_bounds(text, text, bounds) || bounds.is_empty()) return Rect{};
    if (std::fabs(entry.world.det()) < 1e-12) return Rect{};
    const Rect grown{bounds.left - 4, bounds.top - 4, bounds.right + 4, bounds.bottom + 4};
    Rect out;
    const Point corners[4] = {{grown.left, grown.top}, {grown.right, grown.top},
                              {grown.right, grown.bottom}, {grown.left, grown.bottom}};
    for (const Point& c : corners) out.add_point_pt(entry.world.map(c));
    if (!std::isfinite(out.left) || !std::isfinite(out.top) || !std::isfinite(out.right) ||
        !std::isfinite(out.bottom))
        return Rect{};
    return out;
}

void SelectionIndexWalker::bind(SelectionIndex& index, const Node& root) {
    index.clear();
    index_ = &index;
    root_ = &root;
    stack_.clear();
    text_chain_.clear();
    nodes_.clear();
    elements_.clear();
    box_next_ = 0;
    phase_ = Phase::tree;
    visit(root, nullptr);
}

const Node* SelectionIndexWalker::node_of(std::uint64_t id) const {
    auto it = nodes_.find(id);
    return it == nodes_.end() ? nullptr : it->second;
}

void SelectionIndexWalker::visit(const Node& node, const Frame* parent) {
    SelectionIndex& index = *index_;
    Frame frame{&node, 0, parent ? parent->world : Mat3{},
                parent ? parent->colour_owner : 0, 0, parent ? parent->rendering : true};
    if (node.is_element()) {
        frame.world = Mat3::concat(frame.world, local_transform(node));
        if (is_colour_group(node)) frame.colour_owner = node.nid;
        if (node_is_non_rendering(node)) frame.rendering = false;
    }
    const std::string nid_text = node.is_element() ? node.attr("data-ovra-nid") : std::string();
    if (node.nid != 0) {
        SelectionIndex::Entry entry;
        entry.world = frame.world;
        entry.colour_owner = frame.colour_owner;
        index.entries[node.nid] = entry;
        nodes_[node.nid] = &node;
        for (std::uint64_t t : text_chain_) {
            SelectionIndex::TextSubtree& record = index.text_subtrees[t];
            record.ids.push_back(node.nid);
            if (!nid_text.empty()) record.nid_texts.emplace_back(nid_text, node.nid);
        }
    }
    if (node.is_element()) {
        elements_.push_back(&node);
        if (!nid_text.empty()) index.ids_by_nid_text.emplace(nid_text, node.nid);
        const ElementKind kind = node.element_kind;
        const std::string frame_kind = node.attr("data-idml-graphic-frame");
        if (kind == ElementKind::path && frame_kind == "filled" &&
            !node.attr("data-idml-self").empty())
            index.filled_graphic_frames.push_back(node.nid);
        if (is_empty_frame_kind(kind) && frame_kind == "empty")
            index.empty_graphic_frames.push_back(node.nid);
        if (frame.rendering && text_chain_.empty() &&
            (is_shape_kind(kind) || kind == ElementKind::image))
            index.selectable_shapes.push_back(node.nid);
        if (kind == ElementKind::text) {
            index.texts.push_back(node.nid);
            index.text_subtrees[node.nid];
            text_chain_.push_back(node.nid);
        }
    }
    frame.text_depth = text_chain_.size();
    stack_.push_back(frame);
}

void SelectionIndexWalker::pop() {
    stack_.pop_back();
    text_chain_.resize(stack_.empty() ? 0 : stack_.back().text_depth);
}

bool SelectionIndexWalker::step(std::size_t count) {
    if (!index_) return true;
    for (std::size_t n = std::max<std::size_t>(count, 1); n > 0; --n) {
        switch (phase_) {
            case Phase::tree: {
                if (stack_.empty()) {
                    phase_ = Phase::links;
                    break;
                }
                Frame& top = stack_.back();
                if (top.next >= top.node->children.size()) {
                    pop();
                    break;
                }
                const Node& child = top.node->children[top.next++];
                const Frame parent = top;  // visit may grow the stack
                visit(child, &parent);
                break;
            }
            case Phase::links:
                if (!link_step()) phase_ = Phase::text_boxes;
                break;
            case Phase::text_boxes: {
                SelectionIndex& index = *index_;
                if (box_next_ >= index.texts.size()) {
                    phase_ = Phase::done;
                    break;
                }
                const std::uint64_t id = index.texts[box_next_++];
                const Node* node = node_of(id);
                index.text_boxes.push_back(node ? text_box_of(*node, index.entries[id]) : Rect{});
                break;
            }
            case Phase::done:
                return true;
        }
    }
    return phase_ == Phase::done;
}

}  // namespace svgscene
