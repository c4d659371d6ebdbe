#include "svgscene/core/node.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "svgscene/core/number_text.h"
#include "svgscene/core/xml_escape.h"

namespace svgscene {

namespace {

// Copies everything but the children.
void copy_shallow(Node& to, const Node& from) {
    to.kind = from.kind;
    to.raw = from.raw;
    to.element_kind = from.element_kind;
    to.name = from.name;
    to.raw_start_tag = from.raw_start_tag;
    to.raw_end_tag = from.raw_end_tag;
    to.self_closing = from.self_closing;
    to.attrs = from.attrs;
    to.tail = from.tail;
    to.nid = from.nid;
}

// Pre-order walk with an explicit stack; `visit` answers false to stop the walk.
template <class NodeT, class Visit>
void walk_preorder(NodeT& start, Visit&& visit) {
    std::vector<NodeT*> stack{&start};
    while (!stack.empty()) {
        NodeT* node = stack.back();
        stack.pop_back();
        if (!visit(*node)) return;
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it) {
            stack.push_back(&*it);
        }
    }
}

bool attr_matches(std::string_view attr_name, std::string_view wanted) {
    if (attr_name == wanted) return true;
    return attr_name.size() > wanted.size() &&
           attr_name.substr(attr_name.size() - wanted.size()) == wanted &&
           attr_name[attr_name.size() - wanted.size() - 1] == ':';
}

}  // namespace

Node::Node(const Node& other) {
    copy_shallow(*this, other);
    // Deep copy without recursion: each destination gets all its children before any of them is
    // filled, so the pointers kept on the stack stay valid.
    std::vector<std::pair<const Node*, Node*>> stack{{&other, this}};
    while (!stack.empty()) {
        auto [from, to] = stack.back();
        stack.pop_back();
        to->children.resize(from->children.size());
        for (std::size_t i = 0; i < from->children.size(); ++i) {
            copy_shallow(to->children[i], from->children[i]);
            if (!from->children[i].children.empty()) {
                stack.emplace_back(&from->children[i], &to->children[i]);
            }
        }
    }
}

Node& Node::operator=(const Node& other) {
    if (this != &other) {
        Node copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Node::~Node() {
    if (children.empty()) return;
    // Detach the child vectors level by level so that no destructor call nests inside another;
    // only vectors move, the nodes stay where they are until their batch goes.
    std::vector<std::vector<Node>> pending;
    pending.push_back(std::move(children));
    while (!pending.empty()) {
        std::vector<Node> batch = std::move(pending.back());
        pending.pop_back();
        for (Node& n : batch) {
            if (!n.children.empty()) pending.push_back(std::move(n.children));
        }
    }
}

void Attribute::write_xml(std::string& out) const {
    if (!dirty && !as_fields) {
        out += raw;
        return;
    }
    out += lead;
    out += name;
    if (has_value) {
        char q = quote == 0 ? '"' : quote;
        out += '=';
        out += q;
        if (dirty) append_escaped_attribute_value(out, value, q);
        else out += value;
        out += q;
    }
}

std::string Attribute::to_xml() const {
    std::string out;
    write_xml(out);
    return out;
}

const Attribute* Node::find_attr(std::string_view wanted) const {
    if (wanted.find(':') != std::string_view::npos) return nullptr;
    for (const Attribute& a : attrs) {
        if (attr_matches(a.name, wanted)) return &a;
    }
    return nullptr;
}

std::string Node::attr(std::string_view wanted) const {
    const Attribute* a = find_attr(wanted);
    return a ? a->value : std::string();
}

AttrValue Node::attr_opt(std::string_view wanted) const {
    const Attribute* a = find_attr(wanted);
    if (!a) return {};
    return {a->value, true};
}

std::string Node::attr_exact(std::string_view qualified) const {
    for (const Attribute& a : attrs) {
        if (a.name == qualified) return a.value;
    }
    return {};
}

std::string Node::href() const { return attr("href"); }

double Node::attr_number(std::string_view wanted, double fallback) const {
    const Attribute* a = find_attr(wanted);
    if (!a || a->value.empty()) return fallback;
    double value = 0;
    if (read_leading_number(a->value, value) == 0) return fallback;
    return value;
}

std::int32_t Node::attr_index(std::string_view local) const {
    for (std::size_t i = 0; i < attrs.size(); ++i) {
        if (local_name(attrs[i].name) == local) return static_cast<std::int32_t>(i);
    }
    return -1;
}

void Node::put_attr(std::string_view local, const std::optional<Attribute>& record,
                    std::int32_t position) {
    std::int32_t i = attr_index(local);
    if (record) {
        if (i >= 0) {
            attrs[i] = *record;
        } else if (position >= 0 && static_cast<std::size_t>(position) <= attrs.size()) {
            attrs.insert(attrs.begin() + position, *record);
        } else {
            attrs.push_back(*record);
        }
    } else if (i >= 0) {
        attrs.erase(attrs.begin() + i);
    }
}

char Node::quote_char() const {
    for (const Attribute& a : attrs) {
        if (a.quote == '"' || a.quote == '\'') return a.quote;
    }
    return '"';
}

Node* Node::find_descendant(std::uint64_t id) {
    Node* found = nullptr;
    walk_preorder(*this, [&](Node& n) {
        if (n.nid != id) return true;
        found = &n;
        return false;
    });
    return found;
}

const Node* Node::find_descendant(std::uint64_t id) const {
    return const_cast<Node*>(this)->find_descendant(id);
}

bool Node::locate(std::uint64_t id, Node*& parent, std::size_t& index) {
    // Same order as a recursive search: a child is compared before the search goes below it.
    struct Frame {
        Node* node;
        std::size_t next;
    };
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.node->children.size()) {
            stack.pop_back();
            continue;
        }
        std::size_t i = top.next++;
        Node* child = &top.node->children[i];
        if (child->nid == id) {
            parent = top.node;
            index = i;
            return true;
        }
        if (!child->children.empty()) stack.push_back({child, 0});
    }
    return false;
}

const Node* Node::first_svg_child() const {
    for (const Node& c : children) {
        if (c.is_element() && c.element_kind == ElementKind::svg) return &c;
    }
    return nullptr;
}

const Node* Node::title_child() const {
    for (const Node& c : children) {
        if (c.is_element() && local_name(c.name) == "title") return &c;
    }
    return nullptr;
}

std::string Node::child_text() const {
    std::string out;
    for (const Node& c : children) {
        if (c.kind == NodeKind::text) out += c.raw;
    }
    return out;
}

void Node::for_each_element(const std::function<void(const Node&)>& fn) const {
    walk_preorder(*this, [&](const Node& n) {
        if (n.is_element()) fn(n);
        return true;
    });
}

bool Node::is_area_text() const {
    return is_element() && element_kind == ElementKind::text && find_attr("data-ovra-area-shape") &&
           find_attr("data-ovra-area");
}

bool Node::is_wrap_text() const {
    return is_element() && element_kind == ElementKind::text &&
           !attr("data-ovra-wrap-targets").empty() && find_attr("data-ovra-area");
}

void Node::write_xml(std::string& out) const {
    struct Frame {
        const Node* node;
        std::size_t next;
    };
    auto open = [&out](const Node& n) {
        if (n.kind == NodeKind::element) {
            out += '<';
            out += n.name;
            for (const Attribute& a : n.attrs) a.write_xml(out);
            out += n.tail;
        } else if (n.kind != NodeKind::document) {
            out += n.raw;
        }
    };
    auto close = [&out](const Node& n) {
        if (n.kind == NodeKind::element) out += n.raw_end_tag;
    };
    // Only the document and elements write their children.
    auto has_children = [](const Node& n) {
        return (n.kind == NodeKind::element || n.kind == NodeKind::document) &&
               !n.children.empty();
    };
    open(*this);
    if (!has_children(*this)) {
        close(*this);
        return;
    }
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.node->children.size()) {
            close(*top.node);
            stack.pop_back();
            continue;
        }
        const Node& child = top.node->children[top.next++];
        open(child);
        if (has_children(child)) stack.push_back({&child, 0});
        else close(child);
    }
}

std::string Node::to_xml() const {
    std::string out;
    write_xml(out);
    return out;
}

std::string_view local_name(std::string_view qualified) {
    std::size_t colon = qualified.rfind(':');
    return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

ElementKind element_kind_of(std::string_view qualified) {
    // Built once; function-local statics are initialised thread-safely.
    static const std::unordered_map<std::string_view, ElementKind> table = [] {
        static constexpr std::string_view names[] = {
            "svg",     "g",      "path",     "rect",           "circle",         "ellipse",
            "line",    "polyline", "polygon", "text",          "tspan",          "image",
            "use",     "defs",   "linearGradient", "radialGradient", "stop", "pattern",
            "clipPath", "filter", "meshgradient",   "meshrow",        "meshpatch"};
        std::unordered_map<std::string_view, ElementKind> t;
        for (std::size_t i = 0; i < std::size(names); ++i) {
            t.emplace(names[i], static_cast<ElementKind>(i));
        }
        return t;
    }();
    std::string_view local = local_name(qualified);
    auto it = table.find(local);
    if (it != table.end()) return it->second;
    if (local.size() >= 3 && local[0] == 'f' && local[1] == 'e' && local[2] >= 'A' &&
        local[2] <= 'Z') {
        return ElementKind::filter_primitive;
    }
    return ElementKind::other;
}

}  // namespace svgscene
