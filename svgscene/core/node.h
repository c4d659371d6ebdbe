#pragma once
// The lossless XML tree that carries every document of the program: proxy SVG and every XML
// part of a package. Nodes keep the exact text they were read from, so an untouched tree writes
// back byte for byte; lookups here are read-only and used everywhere.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace svgscene {

enum class NodeKind : std::int32_t {
    document = 0,
    element = 1,
    text = 2,
    comment = 3,
    cdata = 4,
    instruction = 5,
    declaration = 6,
    stray_end_tag = 7,
};

// Element classification by local name; the comparison is exact and case-sensitive.
enum class ElementKind : std::int32_t {
    svg = 0,
    g = 1,
    path = 2,
    rect = 3,
    circle = 4,
    ellipse = 5,
    line = 6,
    polyline = 7,
    polygon = 8,
    text = 9,
    tspan = 10,
    image = 11,
    use = 12,
    defs = 13,
    linear_gradient = 14,
    radial_gradient = 15,
    stop = 16,
    pattern = 17,
    clip_path = 18,
    filter = 19,
    meshgradient = 20,
    meshrow = 21,
    meshpatch = 22,
    filter_primitive = 23,  // "fe" followed by an ASCII capital letter
    other = 24,
};

// One attribute of a start tag. A clean attribute is written from `raw`; an edited (dirty) one
// from its fields. Most attributes as read are exactly their fields put together (no reference in
// the value, no space around "="): the reader then keeps no `raw` and marks them `as_fields`,
// which writes them from the fields, value unescaped, byte for byte as read.
struct Attribute {
    std::string lead;  // white space before the name, as read
    std::string name;  // qualified name as written
    bool has_value = false;
    char quote = 0;     // '"', '\'' or 0 for an unquoted value
    std::string value;  // references decoded
    std::string raw;    // exact source text, from the start of `lead` through the closing quote;
                        // empty when `as_fields`
    bool dirty = false;
    bool as_fields = false;  // clean, and the source text is lead, name, "=", quote, value, quote

    [[nodiscard]] std::string to_xml() const;
    void write_xml(std::string& out) const;
};

// Result of Node::attr_opt.
struct AttrValue {
    std::string value;
    bool present = false;
};

// One node of the tree. A node owns its whole subtree by value: copying copies deeply (ids
// included). Child addresses are not stable across insertions: keep a `nid`, not a pointer.
// Copying, destroying and walking never recurse, so hostile nesting depth is safe.
// The fields every walk reads (kind, id, children, name, attributes) come first, so that a walk
// over a large tree touches one or two cache lines of each node rather than four.
struct Node {
    NodeKind kind = NodeKind::element;
    ElementKind element_kind = ElementKind::other;
    bool self_closing = false;
    std::uint64_t nid = 0;
    std::vector<Node> children;
    std::string name;  // qualified tag name as written
    std::vector<Attribute> attrs;
    std::string raw;            // source text for kinds 2 to 7
    std::string raw_start_tag;  // "<" through ">" when a caller keeps it; the reader does not
                                // (the tag is written from name, attrs and tail)
    std::string raw_end_tag;    // "</g>" as read; empty when self-closing or closed implicitly
    std::string tail;           // start-tag text after the last attribute through ">"

    Node() = default;
    Node(const Node& other);
    Node(Node&& other) noexcept = default;
    Node& operator=(const Node& other);
    Node& operator=(Node&& other) noexcept = default;
    ~Node();

    // Attribute lookups by unqualified name (see find_attr for the matching rule).
    [[nodiscard]] const Attribute* find_attr(std::string_view name) const;
    [[nodiscard]] std::string attr(std::string_view name) const;
    [[nodiscard]] AttrValue attr_opt(std::string_view name) const;
    [[nodiscard]] std::string attr_exact(std::string_view qualified) const;
    [[nodiscard]] std::string href() const;
    [[nodiscard]] double attr_number(std::string_view name, double fallback) const;
    // The attribute's value text, "" when absent; valid until the attribute changes.
    [[nodiscard]] const char* attr_cstr(std::string_view name) const;
    // The value read as exactly one number with only blanks around it; `fallback` when the
    // attribute is absent or holds anything else (node_attr_text.cpp).
    [[nodiscard]] double attr_number_cstr(std::string_view name, double fallback) const;
    // The first child of kind element, or null (also for a null node).
    [[nodiscard]] static const Node* first_element_child(const Node* node);
    // Position of the first attribute whose local name equals `local` exactly; -1 when none.
    [[nodiscard]] std::int32_t attr_index(std::string_view local) const;
    // Sets (with a record) or removes (without) the attribute named by its local name.
    void put_attr(std::string_view local, const std::optional<Attribute>& record,
                  std::int32_t position);
    // Quote of the first quoted attribute; a double quote when none is quoted.
    [[nodiscard]] char quote_char() const;

    [[nodiscard]] Node* find_descendant(std::uint64_t id);
    [[nodiscard]] const Node* find_descendant(std::uint64_t id) const;
    // Parent and position of the node with that id, searched depth first below this node.
    [[nodiscard]] bool locate(std::uint64_t id, Node*& parent, std::size_t& index);
    [[nodiscard]] const Node* first_svg_child() const;
    [[nodiscard]] const Node* title_child() const;
    [[nodiscard]] std::string child_text() const;
    // Pre-order walk handing every element (this one included) to `fn`.
    void for_each_element(const std::function<void(const Node&)>& fn) const;

    void write_xml(std::string& out) const;
    [[nodiscard]] std::string to_xml() const;

    [[nodiscard]] bool is_element() const { return kind == NodeKind::element; }
    // A text flowing inside a frame: has data-ovra-area-shape and data-ovra-area.
    [[nodiscard]] bool is_area_text() const;
    // A text wrapping around other elements: non-empty data-ovra-wrap-targets and an area.
    [[nodiscard]] bool is_wrap_text() const;
};

// A parsed text: the root (kind document) and what the reader counted.
struct Document {
    Node root;
    std::uint32_t elements = 0;
    std::uint32_t known_elements = 0;
    std::uint32_t other_elements = 0;
    std::uint32_t texts = 0;
    std::uint32_t comments = 0;
    std::uint32_t cdata_sections = 0;
    std::uint32_t instructions = 0;
    std::uint32_t declarations = 0;
    std::uint32_t stray_end_tags = 0;
    std::uint32_t unclosed = 0;
    std::vector<std::string> other_names;          // distinct local names of kind-24 elements
    std::vector<std::uint32_t> other_name_counts;  // parallel to other_names

    Document() { root.kind = NodeKind::document; }
};

// The part after the last ":"; the whole name when there is none.
[[nodiscard]] std::string_view local_name(std::string_view qualified);
[[nodiscard]] ElementKind element_kind_of(std::string_view qualified);

}  // namespace svgscene
