// Reading and writing the ListItem records of the style lists. Field elements are looked up by
// their exact name; the ListItem elements themselves may carry a namespace prefix.
#include "text/story/style_list_xml.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "foundation/ascii_trim.h"
#include "idml/model/item_geometry.h"
#include "idml/model/style_model.h"
#include "idml/package/xml_text.h"
#include "text/story/nested_styles.h"

namespace idml::proxy {
namespace {

const svgscene::Node* field(const svgscene::Node& item, std::string_view name) {
    for (const svgscene::Node& child : item.children)
        if (child.is_element() && child.name == name) return &child;
    return nullptr;
}

std::string trimmed_field(const svgscene::Node& item, std::string_view name, bool& present) {
    const svgscene::Node* f = field(item, name);
    present = f != nullptr;
    return f ? qv::trim_ascii_whitespace(element_text(*f)) : std::string();
}

// Calls `fn` for every ListItem element of the list element named `list_name`; false when the
// list element is absent.
template <typename Fn>
bool for_each_item(const svgscene::Node* properties, const std::string& list_name, Fn fn) {
    const svgscene::Node* list = find_child(properties, list_name);
    if (list == nullptr) return false;
    for (const svgscene::Node& child : list->children)
        if (child.is_element() && svgscene::local_name(child.name) == "ListItem") fn(child);
    return true;
}

void append_field(std::string& out, std::string_view prefix, std::string_view name,
                  std::string_view type, std::string_view value, bool escape) {
    out += prefix;
    out += '<';
    out += name;
    out += " type=\"";
    out += type;
    out += "\">";
    if (escape)
        append_xml_escaped(out, value, XmlEscapeSet::Markup);
    else
        out += value;
    out += "</";
    out += name;
    out += '>';
}

template <typename Record, typename Fields>
std::string write_items(const std::vector<Record>& records, std::string_view item_prefix,
                        Fields fields) {
    std::string out;
    for (const Record& r : records) {
        out += item_prefix;
        out += "<ListItem type=\"record\">";
        fields(out, r);
        out += item_prefix;
        out += "</ListItem>";
    }
    return out;
}

}  // namespace

std::int32_t parse_int_or(std::string_view text, std::int32_t fallback) {
    if (text.empty()) return fallback;
    const std::string copy(text);
    char* end = nullptr;
    errno = 0;
    const long long value = std::strtoll(copy.c_str(), &end, 10);
    if (end == copy.c_str()) return fallback;
    if (value > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool read_style_lists(const svgscene::Node& element, ParagraphStyleLists& lists) {
    const svgscene::Node* properties = find_child(&element, "Properties");
    if (properties == nullptr) return false;
    bool present = false;
    if (for_each_item(properties, "AllNestedStyles", [&](const svgscene::Node& item) {
            NestedStyle n;
            n.character_style = trimmed_field(item, "AppliedCharacterStyle", present);
            if (const svgscene::Node* d = field(item, "Delimiter")) {
                n.delimiter = element_text(*d);
                if (d->attr("type") == "enumeration") {
                    n.delimiter_is_enumeration = true;
                    n.delimiter = qv::trim_ascii_whitespace(n.delimiter);
                    if (!nested_delimiter_code(n.delimiter, n.delimiter_code)) n.delimiter_code = 0;
                }
            }
            const std::string rep = trimmed_field(item, "Repetition", present);
            if (present) n.repetition = parse_int_or(rep, 1);
            n.inclusive = trimmed_field(item, "Inclusive", present) != "false";
            lists.nested.push_back(std::move(n));
        }))
        lists.has_nested = true;
    if (for_each_item(properties, "AllGREPStyles", [&](const svgscene::Node& item) {
            GrepStyle g;
            g.character_style = trimmed_field(item, "AppliedCharacterStyle", present);
            if (const svgscene::Node* e = field(item, "GrepExpression")) g.expression = element_text(*e);
            lists.grep.push_back(std::move(g));
        }))
        lists.has_grep = true;
    if (for_each_item(properties, "AllLineStyles", [&](const svgscene::Node& item) {
            LineStyle l;
            l.character_style = trimmed_field(item, "AppliedCharacterStyle", present);
            const std::string count = trimmed_field(item, "LineCount", present);
            if (present) l.line_count = parse_int_or(count, 1);
            const std::string last = trimmed_field(item, "RepeatLast", present);
            if (present) l.repeat_last = parse_int_or(last, 0);
            lists.line.push_back(std::move(l));
        }))
        lists.has_line = true;
    return lists.has_nested || lists.has_grep || lists.has_line;
}

std::string write_nested_style_items(const std::vector<NestedStyle>& records,
                                     std::string_view item_prefix, std::string_view field_prefix) {
    return write_items(records, item_prefix, [&](std::string& out, const NestedStyle& n) {
        append_field(out, field_prefix, "AppliedCharacterStyle", "object", n.character_style, true);
        const std::string name = nested_delimiter_name(n.delimiter_code);
        const bool enumerated = n.delimiter_is_enumeration && n.delimiter_code != 0 && !name.empty();
        append_field(out, field_prefix, "Delimiter", enumerated ? "enumeration" : "string",
                     enumerated ? name : n.delimiter, true);
        append_field(out, field_prefix, "Repetition", "long",
                     std::to_string(n.repetition < 1 ? 1 : n.repetition), false);
        append_field(out, field_prefix, "Inclusive", "boolean", n.inclusive ? "true" : "false", false);
    });
}

std::string write_line_style_items(const std::vector<LineStyle>& records,
                                   std::string_view item_prefix, std::string_view field_prefix) {
    return write_items(records, item_prefix, [&](std::string& out, const LineStyle& l) {
        append_field(out, field_prefix, "AppliedCharacterStyle", "object", l.character_style, true);
        append_field(out, field_prefix, "LineCount", "long",
                     std::to_string(l.line_count < 1 ? 1 : l.line_count), false);
        append_field(out, field_prefix, "RepeatLast", "long",
                     std::to_string(l.repeat_last < 0 ? 0 : l.repeat_last), false);
    });
}

std::string write_grep_style_items(const std::vector<GrepStyle>& records,
                                   std::string_view item_prefix, std::string_view field_prefix) {
    return write_items(records, item_prefix, [&](std::string& out, const GrepStyle& g) {
        append_field(out, field_prefix, "AppliedCharacterStyle", "object", g.character_style, true);
        append_field(out, field_prefix, "GrepExpression", "string", g.expression, true);
    });
}

void take_style_lists(ParagraphStyleLists& lists, const svgscene::Node* element) {
    if (element == nullptr) return;
    ParagraphStyleLists own;
    if (!read_style_lists(*element, own)) return;
    if (!lists.has_nested && own.has_nested) {
        lists.nested = std::move(own.nested);
        lists.has_nested = true;
    }
    if (!lists.has_grep && own.has_grep) {
        lists.grep = std::move(own.grep);
        lists.has_grep = true;
    }
    if (!lists.has_line && own.has_line) {
        lists.line = std::move(own.line);
        lists.has_line = true;
    }
}

}  // namespace idml::proxy
