#include "projection/eyedropper/scene_lookups.h"

#include <algorithm>

#include "idml/model/item_geometry.h"
#include "svgscene/geometry/clip_geometry.h"
#include "svgscene/geometry/element_outline.h"
#include "text/composer/para_override_text.h"

namespace idml::proxy {

namespace {

bool is_named(const svgscene::Node& node, std::string_view name) {
    return node.is_element() && svgscene::local_name(node.name) == name;
}

// The first element of the subtree (parents before children, document order) that `match`
// accepts; null when none does.
template <typename Match>
const svgscene::Node* find_first(const svgscene::Node& root, Match&& match) {
    std::vector<const svgscene::Node*> stack = {&root};
    while (!stack.empty()) {
        const svgscene::Node* node = stack.back();
        stack.pop_back();
        if (node->is_element() && match(*node)) return node;
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) stack.push_back(&*it);
    }
    return nullptr;
}

}  // namespace

namespace proxy_detail {

const svgscene::Node* find_half(const svgscene::Node& root, const std::string& self, bool want_text) {
    if (self.empty()) return nullptr;
    return find_first(root, [&](const svgscene::Node& node) {
        if (node.attr("data-idml-self") != self) return false;
        if (want_text) return is_story_text_node(node);
        return !is_named(node, "text") && !node.attr("data-idml-kind").empty();
    });
}

}  // namespace proxy_detail

bool is_story_text_node(const svgscene::Node& node) {
    return is_named(node, "text") && !node.attr("data-idml-story").empty() &&
           node.attr("data-idml-cell").empty() && !node.attr("data-idml-self").empty();
}

const svgscene::Node* frame_half_of(const svgscene::Node& root, const svgscene::Node& node) {
    if (!node.is_element()) return nullptr;
    if (!is_named(node, "text")) return &node;
    return proxy_detail::find_half(root, node.attr("data-idml-self"), false);
}

const svgscene::Node* text_half_of(const svgscene::Node& root, const svgscene::Node& node) {
    if (!node.is_element()) return nullptr;
    if (is_story_text_node(node)) return &node;
    return proxy_detail::find_half(root, node.attr("data-idml-self"), true);
}

const svgscene::Node* find_frame_node(const svgscene::Node& node, const std::string& frame_self) {
    if (frame_self.empty()) return nullptr;
    return find_first(node, [&](const svgscene::Node& n) { return n.attr("data-idml-frame-self") == frame_self; });
}

const svgscene::Node* first_placed_image(const svgscene::Node& node) {
    return find_first(node, [](const svgscene::Node& n) {
        return is_named(n, "image") && !n.attr("data-idml-content-self").empty();
    });
}

const svgscene::Node* find_graphic_group_of_image(const svgscene::Node& root, const svgscene::Node& image) {
    return find_first(root, [&](const svgscene::Node& n) {
        return !n.attr("data-idml-frame-self").empty() && first_placed_image(n) == &image;
    });
}

bool accumulated_transform_to(const svgscene::Node& start, const svgscene::Node& target,
                              const svgscene::Mat3& running, svgscene::Mat3& out) {
    // Iterative, so that a deep scene cannot exhaust the stack.
    std::vector<std::pair<const svgscene::Node*, svgscene::Mat3>> stack = {{&start, running}};
    while (!stack.empty()) {
        auto [node, matrix] = stack.back();
        stack.pop_back();
        if (node->is_element()) matrix = svgscene::Mat3::concat(matrix, svgscene::local_transform(*node));
        if (node == &target) {
            out = matrix;
            return true;
        }
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.emplace_back(&*it, matrix);
    }
    return false;
}

bool point_in_clip_path(const svgscene::Node& root, const svgscene::Node& node, svgscene::Point point,
                        bool& readable) {
    const std::string clip = node.attr("clip-path");
    if (clip.empty() || clip == "none") return true;
    std::vector<svgscene::Path> paths;
    std::vector<bool> rules;
    svgscene::Rect box;
    if (!svgscene::resolve_clip(root, node, svgscene::Mat3{}, &box, &paths, nullptr, &rules) ||
        paths.empty()) {
        readable = false;
        return false;
    }
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (paths[i].contains(point, i < rules.size() && rules[i], 0.05)) return true;
    return false;
}

bool invert_matrix(const svgscene::Mat3& m, svgscene::Mat3& out) {
    Mat2x3 inverse;
    if (!mat_invert(Mat2x3{m.a, m.b, m.c, m.d, m.e, m.f}, inverse)) return false;
    out = {inverse.a, inverse.b, inverse.c, inverse.d, inverse.tx, inverse.ty};
    return true;
}

bool is_url_reference(const std::string& text) { return text.size() >= 4 && text.compare(0, 4, "url(") == 0; }

void sample_attribute(const svgscene::Node& node, const std::string& name, std::vector<AttrSample>& list,
                      const char* fallback) {
    const svgscene::Attribute* a = node.find_attr(name);
    if (a && a->has_value)
        list.push_back({name, false, a->value});
    else if (fallback)
        list.push_back({name, false, fallback});
    else
        list.push_back({name, true, ""});
}

PaintSummary paint_summary(const std::vector<AttrSample>& samples) {
    PaintSummary s;
    for (const AttrSample& e : samples) {
        const bool empty = e.missing || e.value.empty();
        if (e.name == "fill") {
            s.has_fill = true;
            s.fill = empty ? "none" : e.value;
        } else if (e.name == "stroke") {
            s.has_stroke = true;
            s.stroke = empty ? "none" : e.value;
        } else if (e.name == "data-idml-fill") {
            s.fill_swatch = e.missing ? "" : e.value;
        } else if (e.name == "data-idml-stroke") {
            s.stroke_swatch = e.missing ? "" : e.value;
        }
    }
    return s;
}

std::string spread_paragraph_override(const std::string& override_text, const svgscene::Node& text_node) {
    if (override_text.empty() || !text_node.is_element()) return "";
    const std::vector<svgscene::AreaParaOverride> parsed = svgscene::decode_para_overrides(override_text);
    if (parsed.empty()) return "";
    const std::string text = text_node.attr("data-ovra-text");
    if (text.empty()) return "";
    const std::size_t paragraphs = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return svgscene::encode_para_overrides(std::vector<svgscene::AreaParaOverride>(paragraphs, parsed.front()));
}

const char* eyedropper_undo_name() { return "Eyedropper"; }

}  // namespace idml::proxy
