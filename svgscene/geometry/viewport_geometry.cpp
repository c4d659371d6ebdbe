#include "svgscene/geometry/viewport_geometry.h"

#include <algorithm>

#include "svgscene/geometry/path_data.h"

namespace svgscene {

namespace {

bool is_ws5(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

std::vector<std::string> split_ws(const std::string& text) {
    std::vector<std::string> out;
    std::size_t p = 0;
    while (p < text.size()) {
        while (p < text.size() && is_ws5(text[p])) ++p;
        const std::size_t b = p;
        while (p < text.size() && !is_ws5(text[p])) ++p;
        if (p > b) out.push_back(text.substr(b, p - b));
    }
    return out;
}

double align_part(const std::string& part) {
    if (part == "Min") return 0;
    if (part == "Max") return 1;
    return 0.5;
}

}  // namespace

void ElementIndex::build(const Node& root) {
    ids.clear();
    clip_rules.clear();
    clip_rules_filled = false;
    root.for_each_element([this](const Node& n) {
        const std::string id = n.attr("id");
        if (!id.empty()) ids.emplace(id, &n);
    });
}

std::string trim_lower(const std::string& text) {
    std::size_t b = 0, e = text.size();
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && space(text[b])) ++b;
    while (e > b && space(text[e - 1])) --e;
    return lowercase_copy(text.substr(b, e - b));
}

std::string style_property(const Node& node, const char* name) {
    const std::string style = node.attr("style");
    std::string candidate;
    std::size_t pos = 0;
    while (pos < style.size()) {
        std::size_t semi = style.find(';', pos);
        if (semi == std::string::npos) semi = style.size();
        const std::string decl = style.substr(pos, semi - pos);
        pos = semi + 1;
        const std::size_t colon = decl.find(':');
        if (colon == std::string::npos) continue;
        if (trim_lower(decl.substr(0, colon)) == name) candidate = decl.substr(colon + 1);
    }
    if (candidate.empty()) {
        if (const Attribute* a = node.find_attr(name)) candidate = a->value;
    }
    return trim_lower(candidate);
}

bool clips_overflow(const Node& node) {
    if (!node.is_element()) return false;
    const std::string v = style_property(node, "overflow");
    return v != "visible" && v != "auto";
}

const Node* find_element_by_id(const Node& start, const std::string& id) {
    if (id.empty()) return nullptr;
    std::vector<const Node*> stack{&start};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        if (n->is_element()) {
            const Attribute* a = n->find_attr("id");
            if (a && a->value == id) return n;
        }
        for (auto it = n->children.rbegin(); it != n->children.rend(); ++it) stack.push_back(&*it);
    }
    return nullptr;
}

const Node* use_target(const Node& root, const Node& use, const ElementIndex* index) {
    std::string ref = use.href();
    if (!ref.empty() && ref[0] == '#') ref.erase(0, 1);
    if (ref.empty()) return nullptr;
    if (index) {
        auto it = index->ids.find(ref);
        return it == index->ids.end() ? nullptr : it->second;
    }
    return find_element_by_id(root, ref);
}

bool is_viewport_element(const Node& node) {
    if (!node.is_element()) return false;
    if (node.element_kind == ElementKind::svg) return true;
    return node.element_kind == ElementKind::other &&
           lowercase_copy(std::string(local_name(node.name))) == "symbol";
}

AspectRatio parse_preserve_aspect_ratio(const std::string& text) {
    AspectRatio ar;
    const std::vector<std::string> tokens = split_ws(text);
    std::size_t i = 0;
    if (!tokens.empty() && lowercase_copy(tokens[0]) == "defer") i = 1;
    if (i < tokens.size()) {
        const std::string& t = tokens[i];
        if (lowercase_copy(t) == "none") {
            ar.none = true;
        } else {
            const std::size_t y = t.find('Y');
            if (y != std::string::npos && t.size() > 3) {
                ar.align_x = align_part(y >= 1 ? t.substr(1, y - 1) : std::string());
                ar.align_y = align_part(t.substr(y + 1));
            }
        }
    }
    if (i + 1 < tokens.size() && tokens[i + 1] == "slice") ar.slice = true;
    return ar;
}

bool view_box_matrix(const std::string& view_box, const std::string& preserve, double width,
                     double height, Mat3& out) {
    out = Mat3{};
    if (!(width > 0) || !(height > 0)) return false;
    const std::vector<double> vb = parse_numbers(view_box);
    if (vb.size() != 4 || !(vb[2] > 0) || !(vb[3] > 0)) return false;
    const AspectRatio ar = parse_preserve_aspect_ratio(preserve);
    double sx = width / vb[2], sy = height / vb[3];
    if (!ar.none) sx = sy = ar.slice ? std::max(sx, sy) : std::min(sx, sy);
    out = Mat3{sx, 0, 0, sy, (width - sx * vb[2]) * ar.align_x - sx * vb[0],
               (height - sy * vb[3]) * ar.align_y - sy * vb[1]};
    return true;
}

bool viewport_matrix(const Node& instance, const Node& viewport, Mat3& out, double* width,
                     double* height) {
    out = Mat3{};
    if (width) *width = 0;
    if (height) *height = 0;
    if (!is_viewport_element(viewport)) return false;
    const double iw = instance.attr_number("width", 0), ih = instance.attr_number("height", 0);
    const double w = iw > 0 ? iw : viewport.attr_number("width", 0);
    const double h = ih > 0 ? ih : viewport.attr_number("height", 0);
    if (width) *width = std::max(w, 0.0);
    if (height) *height = std::max(h, 0.0);
    return view_box_matrix(viewport.attr("viewBox"), viewport.attr("preserveAspectRatio"), w, h,
                           out);
}

bool viewport_clip(const Node& instance, const Node& viewport, const Mat3& m,
                   std::vector<Point>* corners, Rect* box) {
    if (corners) corners->clear();
    if (box) *box = Rect{};
    Mat3 unused;
    double w = 0, h = 0;
    (void)viewport_matrix(instance, viewport, unused, &w, &h);
    if (!(w > 0) || !(h > 0) || !viewport.is_element()) return false;
    const std::string overflow = style_property(viewport, "overflow");
    if (overflow == "visible" || overflow == "auto") return false;
    const double x = instance.attr_number("x", 0), y = instance.attr_number("y", 0);
    const Point pts[4] = {m.map({x, y}), m.map({x + w, y}), m.map({x + w, y + h}),
                          m.map({x, y + h})};
    Rect r;
    for (const Point& p : pts) {
        if (corners) corners->push_back(p);
        r.add_point_pt(p);
    }
    if (box) *box = r;
    return true;
}

}  // namespace svgscene
