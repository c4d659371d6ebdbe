// Font properties of scene elements, their cascade down the tree and editor style maps.
#include "text/shaping/node_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "svgscene/core/number_text.h"
#include "svgscene/core/scene.h"
#include "text/composer/spacing_values.h"
#include "text/shaping/text_properties.h"
#include "text/shaping/xml_space.h"

namespace svgscene {
namespace {

constexpr const char* kBlank = " \t\n\v\f\r";

std::string trimmed(std::string_view v) {
    const std::size_t b = v.find_first_not_of(kBlank);
    if (b == std::string_view::npos) return {};
    const std::size_t e = v.find_last_not_of(kBlank);
    return std::string(v.substr(b, e - b + 1));
}

// The leading decimal number (units and the rest ignored); false when there is none.
bool leading_number(const std::string& text, double& out) {
    double v = 0;
    if (read_leading_number(text, v) == 0 || !std::isfinite(v)) return false;
    out = v;
    return true;
}

void apply_weight(const std::string& v, std::int32_t& weight) {
    if (v == "normal")
        weight = 400;
    else if (v == "bold" || v == "bolder")
        weight = 700;
    else if (v == "lighter")
        weight = 300;
    else {
        double n = 0;
        if (leading_number(v, n) && n > 0 && n < 2147483647.0) weight = std::int32_t(n);
    }
}

std::int32_t style_of(const std::string& v) { return v == "italic" ? 1 : v == "oblique" ? 2 : 0; }

void apply_size(const std::string& v, double& size) {
    double n = 0;
    if (leading_number(v, n) && n > 0) size = n;
}

}  // namespace

std::string style_declaration_value(const std::string& style, const char* name) {
    std::size_t pos = 0;
    while (pos <= style.size()) {
        const std::size_t colon = style.find(':', pos);
        if (colon == std::string::npos) return {};
        const std::size_t semi = style.find(';', colon + 1);
        const std::string key = trimmed(std::string_view(style).substr(pos, colon - pos));
        const std::size_t value_end = semi == std::string::npos ? style.size() : semi;
        if (key == name)
            return trimmed(std::string_view(style).substr(colon + 1, value_end - colon - 1));
        if (semi == std::string::npos) return {};
        pos = semi + 1;
    }
    return {};
}

std::string text_property_value(const Node& element, const char* name) {
    std::string candidate;
    if (const Attribute* a = element.find_attr(name)) candidate = a->value;
    if (const Attribute* s = element.find_attr("style")) {
        std::string declared = style_declaration_value(s->value, name);
        if (!declared.empty()) candidate = std::move(declared);
    }
    return trimmed(candidate);
}

void percent_property(const Node& element, const char* name, double& out) {
    const std::string v = text_property_value(element, name);
    double n = 0;
    if (!v.empty() && leading_number(v, n) && n > 0) out = n / 100.0;
}

void apply_node_font_properties(const Node& element, TextFont& font, int& anchor) {
    std::string v = text_property_value(element, "font-family");
    if (!v.empty()) font.family = v;
    v = text_property_value(element, "font-size");
    if (!v.empty()) apply_size(v, font.size);
    v = text_property_value(element, "font-weight");
    if (!v.empty()) apply_weight(v, font.weight);
    v = text_property_value(element, "font-style");
    if (!v.empty()) font.style = style_of(v);
    v = text_property_value(element, "text-anchor");
    if (!v.empty()) anchor = v == "middle" ? 1 : v == "end" ? 2 : 0;
    v = text_property_value(element, "letter-spacing");
    if (!v.empty()) font.letter_spacing = css_spacing_length(v, font.size);
    v = text_property_value(element, "word-spacing");
    if (!v.empty()) font.word_spacing = css_spacing_length(v, font.size);
    v = text_property_value(element, "font-stretch");
    if (!v.empty()) {
        int width_class = 0;
        double percent = 0;
        if (parse_font_stretch(v, width_class, percent)) {
            font.width_class = width_class;
            font.stretch = percent;
        }
    }
    v = text_property_value(element, "font-variation-settings");
    if (!v.empty()) {
        font.variations.clear();
        for (const VariationSetting& s : parse_font_variation_settings(v))
            font.variations.emplace_back(s.tag, s.value);
    }
    percent_property(element, "data-ovra-hscale", font.horizontal_scale);
    percent_property(element, "data-ovra-vscale", font.vertical_scale);
    v = text_property_value(element, "font-kerning");
    if (v == "none")
        font.kerning = false;
    else if (v == "normal" || v == "auto")
        font.kerning = true;
    v = text_property_value(element, "data-ovra-kerning");
    if (v == "off" || v == "none" || v == "0")
        font.kerning = false;
    else if (v == "auto" || v == "normal")
        font.kerning = true;
}

bool path_to_node(const Node& root, std::uint64_t id, std::vector<const Node*>& out) {
    // Depth first without recursion; each frame is a node and the next child to visit.
    std::vector<std::pair<const Node*, std::size_t>> stack = {{&root, 0}};
    if (root.nid == id) {
        out.push_back(&root);
        return true;
    }
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next >= node->children.size()) {
            stack.pop_back();
            continue;
        }
        const Node* child = &node->children[next++];
        stack.emplace_back(child, 0);
        if (child->nid == id) {
            for (const auto& frame : stack) out.push_back(frame.first);
            return true;
        }
    }
    return false;
}

void cascade_text_font(const Node& root, std::uint64_t id, TextFont& font, int& anchor,
                       const std::vector<const Node*>* path, bool* space) {
    font = TextFont{};
    anchor = 0;
    if (space) *space = false;
    std::vector<const Node*> found;
    if (!path) {
        if (!path_to_node(root, id, found)) return;
        path = &found;
    }
    for (const Node* node : *path) {
        if (!node || !node->is_element()) continue;
        apply_node_font_properties(*node, font, anchor);
        if (space) *space = xml_space_preserve(*node, *space);
    }
}

void font_at_node(Scene* scene, std::uint64_t id, TextFont& font, int& anchor) {
    font = TextFont{};
    anchor = 0;
    if (!scene) return;
    const Node& root = scene->document.root;
    std::vector<const Node*> path;
    // The lookup brings the scene's indexes up to date; the ancestors then come from the parent
    // index, nearest first, and any gap falls back to the search.
    const Node* node = id != 0 ? scene->find_node(id) : nullptr;
    if (node && scene->index_valid) {
        bool whole = true;
        for (const Node* at = node; whole && at;) {
            path.push_back(at);
            auto parent = scene->parent_index.find(at->nid);
            if (parent == scene->parent_index.end() || parent->second == root.nid) break;
            at = scene->find_node(parent->second);
            whole = at != nullptr;
        }
        if (whole) {
            path.push_back(&root);
            std::reverse(path.begin(), path.end());
            cascade_text_font(root, id, font, anchor, &path);
            return;
        }
        path.clear();
    }
    cascade_text_font(root, id, font, anchor);
}

const std::string* style_map_find(const StyleMap& map, const char* key) {
    auto it = map.find(key);
    if (it == map.end() || it->second.empty()) return nullptr;
    return &it->second;
}

TextFont font_from_style_map(const TextFont& base, const StyleMap& map) {
    TextFont font = base;
    if (const std::string* v = style_map_find(map, "ff")) font.family = *v;
    if (const std::string* v = style_map_find(map, "fs")) apply_size(*v, font.size);
    if (const std::string* v = style_map_find(map, "fw")) apply_weight(*v, font.weight);
    if (const std::string* v = style_map_find(map, "fi")) font.style = style_of(*v);
    if (const std::string* v = style_map_find(map, "ts")) {
        double n = 0;
        if (leading_number(*v, n)) font.letter_spacing = n / 1000.0 * font.size;
    }
    return font;
}

bool TextFont::equals(const TextFont& o) const {
    if (family != o.family || size != o.size || weight != o.weight || style != o.style ||
        letter_spacing != o.letter_spacing || width_class != o.width_class ||
        stretch != o.stretch || horizontal_scale != o.horizontal_scale ||
        vertical_scale != o.vertical_scale || kerning != o.kerning ||
        variations.size() != o.variations.size())
        return false;
    for (std::size_t i = 0; i < variations.size(); ++i)
        if (variations[i].first != o.variations[i].first ||
            variations[i].second != o.variations[i].second)
            return false;
    return true;
}

}  // namespace svgscene
