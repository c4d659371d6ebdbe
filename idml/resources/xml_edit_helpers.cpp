// XML edit helpers: indentation, opening, removal and property authoring in package parts.

#include "idml/resources/xml_edit_helpers.h"

#include <cmath>

#include "idml/package/new_document/new_document_services.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "idml/package/xml_node_text.h"
#include "idml/resources/page_op_result.h"

namespace idml {

namespace {

const char* const kNotAddressable = "idml: the element is not addressable";
const char* const kNotAuthored = "idml: the colour could not be authored";

bool fail(std::string* message, const char* text) {
    if (message) *message = text;
    return false;
}

}  // namespace

PageOpResult page_op_refusal(const std::string& message) {
    PageOpResult r;
    r.error = message;
    return r;
}

PageOpResult page_op_noop(const std::string& message, const std::string& undo_label) {
    PageOpResult r;
    r.error = message;
    r.noop = true;
    r.undo_label = undo_label;
    return r;
}

std::string enum_element_text(const std::string& name, const std::string& value) {
    return "<" + name + " type=\"enumeration\">" + xml_escape_attr(value) + "</" + name + ">";
}

bool attr_bool(const svgscene::Node& element, const std::string& name, bool fallback) {
    const svgscene::AttrValue v = element.attr_opt(name);
    if (!v.present || v.value.empty()) return fallback;
    return v.value == "true" || v.value == "1";
}

const svgscene::Node* child_named(const svgscene::Node& element, const std::string& local) {
    for (const svgscene::Node& c : element.children)
        if (c.is_element() && svgscene::local_name(c.name) == local) return &c;
    return nullptr;
}

std::string child_indent(const svgscene::Node& element, const std::string& fallback) {
    for (std::size_t i = 0; i < element.children.size(); ++i) {
        if (!element.children[i].is_element()) continue;
        if (i == 0 || !is_whitespace_text(element.children[i - 1])) return fallback;
        return element.children[i - 1].raw;
    }
    return fallback;
}

std::size_t index_after_last_element(const svgscene::Node& element) {
    for (std::size_t i = element.children.size(); i > 0; --i)
        if (element.children[i - 1].is_element()) return i;
    return element.children.size();
}

svgscene::Node clone_open_element(const svgscene::Node& element) {
    svgscene::Node copy = element;
    clear_ids(copy);
    // An element without an end tag is opened too, and its kept start-tag text dropped, so
    // that the copy is written from its fields with room for children.
    if (copy.self_closing || copy.raw_end_tag.empty()) {
        copy.self_closing = false;
        copy.tail = ">";
        copy.raw_end_tag = "</" + copy.name + ">";
        copy.raw_start_tag.clear();
    }
    return copy;
}

void remove_node_and_indent(PackageScene& package, PackageTransaction& transaction,
                            std::int32_t part, std::uint64_t id) {
    svgscene::Node* root = package.mutable_root(part);
    svgscene::Node* parent = nullptr;
    std::size_t index = 0;
    if (!root || id == 0 || !root->locate(id, parent, index) || !parent) return;
    const svgscene::Node* before = index > 0 ? &parent->children[index - 1] : nullptr;
    const std::uint64_t before_id = before && is_whitespace_text(*before) ? before->nid : 0;
    transaction.remove_node(part, id);
    if (before_id != 0) transaction.remove_node(part, before_id);
}

bool set_enum_property(PackageScene& package, PackageTransaction& transaction, std::int32_t part,
                       std::uint64_t id, const std::string& name, const std::string& value,
                       const std::string& base_indent, std::string* message) {
    const svgscene::Node* element = package.find_node(part, id);
    if (!element) return fail(message, kNotAddressable);
    const std::string indent = child_indent(*element, base_indent + "\t");
    const std::string text = enum_element_text(name, value);

    if (const svgscene::Node* properties = child_named(*element, "Properties")) {
        const std::uint64_t properties_id = properties->nid;
        svgscene::Node fresh = parse_detached_element(text);
        if (fresh.name.empty()) return fail(message, kNotAuthored);
        if (const svgscene::Node* old = child_named(*properties, name)) {
            std::size_t at = 0;
            while (&properties->children[at] != old) ++at;
            transaction.remove_node(part, old->nid);
            (void)transaction.insert_node(part, properties_id, at, std::move(fresh));
            return true;
        }
        const std::string inner = child_indent(*properties, indent + "\t");
        const std::size_t at = index_after_last_element(*properties);
        (void)transaction.insert_node(part, properties_id, at, make_text_node(inner));
        (void)transaction.insert_node(part, properties_id, at + 1, std::move(fresh));
        return true;
    }

    svgscene::Node block =
        parse_detached_element("<Properties>" + indent + "\t" + text + indent + "</Properties>");
    if (block.name.empty()) return fail(message, kNotAuthored);
    if (!element->self_closing) {
        const std::size_t at = index_after_last_element(*element);
        (void)transaction.insert_node(part, id, at, make_text_node(indent));
        (void)transaction.insert_node(part, id, at + 1, std::move(block));
        return true;
    }
    svgscene::Node* root = package.mutable_root(part);
    svgscene::Node* parent = nullptr;
    std::size_t index = 0;
    if (!root || !root->locate(id, parent, index) || !parent) return fail(message, kNotAddressable);
    const std::string closing =
        !indent.empty() && indent.back() == '\t' ? indent.substr(0, indent.size() - 1) : indent;
    svgscene::Node opened = clone_open_element(*element);
    opened.children.push_back(make_text_node(indent));
    opened.children.push_back(std::move(block));
    opened.children.push_back(make_text_node(closing));
    const std::uint64_t parent_id = parent->nid;
    transaction.remove_node(part, id);
    (void)transaction.insert_node(part, parent_id, index, std::move(opened));
    return true;
}

bool is_one_of(const std::string& text, const std::vector<std::string>& list) {
    for (const std::string& entry : list)
        if (entry == text) return true;
    return false;
}

std::string check_number_range(std::optional<double> value, double minimum, double maximum,
                               const std::string& label) {
    if (!value) return {};
    if (!std::isfinite(*value)) return "idml: the " + label + " must be a number";
    if (*value < minimum || *value > maximum)
        return "idml: the " + label + " must be between " + format_number_g(minimum) + " and " +
               format_number_g(maximum) + " (this document was asked for " +
               format_number_g(*value) + ")";
    return {};
}

}  // namespace idml
