// The UI colour table and the colour property reader and writer.
#include "idml/resources/ui_colours.h"

#include <cstdio>
#include <iterator>
#include <vector>

#include "idml/model/page_item_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "idml/package/xml_node_text.h"
#include "idml/model/item_geometry.h"
#include "idml/resources/preference_edit.h"
#include "idml/resources/resource_xml.h"

namespace idml {
namespace {

struct NamedColour {
    const char* name;
    std::uint8_t red, green, blue;
};

constexpr NamedColour kColours[] = {
    {"LightBlue", 127, 191, 229}, {"Red", 237, 28, 36},        {"Green", 0, 166, 81},
    {"Blue", 0, 84, 166},         {"Yellow", 255, 203, 8},     {"Magenta", 236, 0, 140},
    {"Cyan", 0, 174, 239},        {"Gray", 128, 128, 128},     {"Black", 0, 0, 0},
    {"Orange", 247, 148, 30},     {"DarkGreen", 0, 105, 60},   {"Teal", 0, 132, 126},
    {"Tan", 201, 169, 120},       {"Brown", 123, 82, 51},      {"Violet", 133, 96, 168},
    {"Gold", 201, 153, 43},       {"DarkBlue", 27, 20, 100},   {"Pink", 244, 154, 193},
    {"Lavender", 168, 155, 200},  {"BrickRed", 158, 43, 37},   {"OliveGreen", 122, 139, 60},
    {"Peach", 247, 188, 143},     {"Burgundy", 109, 34, 49},   {"GrassGreen", 92, 184, 92},
    {"Ochre", 191, 139, 46},      {"Purple", 101, 45, 144},    {"LightGray", 198, 198, 198},
    {"Charcoal", 65, 64, 66},     {"GridBlue", 77, 144, 208},  {"GridOrange", 224, 138, 60},
    {"Fiesta", 221, 75, 57},      {"LightOlive", 181, 189, 104}, {"Lipstick", 200, 57, 125},
    {"CuteTeal", 75, 177, 168},   {"Sulphur", 215, 208, 42},   {"GridGreen", 102, 164, 74},
    {"White", 255, 255, 255},
};
static_assert(std::size(kColours) == 37);

std::uint8_t to_byte(double v) {
    if (!(v > 0)) return 0;  // NaN included
    if (v > 255) return 255;
    return static_cast<std::uint8_t>(v + 0.5);
}

void resolve_by_name(UiColourRef& ref) {
    ref.resolved = ui_colour_rgb(ref.text, ref.red, ref.green, ref.blue);
}

bool fail(std::string& message, const char* text) {
    message = text;
    return false;
}

}  // namespace

bool ui_colour_rgb(const std::string& name, std::uint8_t& red, std::uint8_t& green,
                   std::uint8_t& blue) {
    for (const NamedColour& c : kColours) {
        if (name == c.name) {
            red = c.red, green = c.green, blue = c.blue;
            return true;
        }
    }
    return false;
}

std::string ui_colour_name_for_rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    for (const NamedColour& c : kColours) {
        if (c.red == red && c.green == green && c.blue == blue) return c.name;
    }
    return {};
}

UiColourRef read_ui_colour_property(const svgscene::Node& element, const std::string& property,
                                    const std::optional<std::string>& default_name) {
    UiColourRef ref;
    const svgscene::Node* properties = child_named(element, "Properties");
    const svgscene::Node* prop = properties ? child_named(*properties, property) : nullptr;
    if (!prop) {
        ref.text = default_name.value_or("");
        resolve_by_name(ref);
        return ref;
    }
    ref.present = true;
    if (prop->attr("type") == "list") {
        std::vector<double> numbers;
        for (const svgscene::Node& item : prop->children) {
            if (!item.is_element() || svgscene::local_name(item.name) != "ListItem") continue;
            double v = 0;
            if (parse_number(direct_text(item), v)) numbers.push_back(v);
        }
        if (numbers.size() == 3) {
            ref.red = to_byte(numbers[0]);
            ref.green = to_byte(numbers[1]);
            ref.blue = to_byte(numbers[2]);
            ref.resolved = true;
            ref.text = format_attr_number(numbers[0]) + " " + format_attr_number(numbers[1]) +
                       " " + format_attr_number(numbers[2]);
        }
        return ref;
    }
    ref.text = direct_text(*prop);
    resolve_by_name(ref);
    return ref;
}

bool write_ui_colour_property(PackageScene& package, PackageTransaction& transaction, int part,
                              std::uint64_t owner_id, const std::string& property,
                              const std::string& colour_name, const std::string& indent,
                              std::string& message) {
    const svgscene::Node* owner = package.find_node(part, owner_id);
    if (!owner) return fail(message, "idml: the grid element is not addressable");
    const std::string property_xml = enum_element_text(property, colour_name);
    // `indent` is already the indentation of the owner's children: adding a tab here would
    // push a new <Properties> one level too deep and misalign the owner's end tag.
    const std::string children_indent = child_indent(*owner, indent);

    if (const svgscene::Node* properties = child_named(*owner, "Properties")) {
        const std::string inner_indent = child_indent(*properties, children_indent + "\t");
        svgscene::Node element = parse_detached_element(property_xml);
        if (element.name.empty()) return fail(message, "idml: the grid colour could not be authored");
        if (replace_named_child(transaction, part, *properties, property, element)) return true;
        (void)insert_indented(transaction, part, properties->nid,
                              index_after_last_element(*properties), inner_indent,
                              std::move(element));
        return true;
    }

    svgscene::Node properties = parse_detached_element("<Properties>" + children_indent + "\t" +
                                                       property_xml + children_indent +
                                                       "</Properties>");
    if (properties.name.empty()) return fail(message, "idml: the grid colour could not be authored");
    if (owner->self_closing) {
        svgscene::Node* parent = nullptr;
        std::size_t index = 0;
        svgscene::Node* root = package.mutable_root(part);
        if (!root || !root->locate(owner_id, parent, index) || !parent) {
            return fail(message, "idml: the grid element is not addressable");
        }
        svgscene::Node opened = clone_open_element(*owner);
        std::string end_indent = children_indent;
        if (!end_indent.empty() && end_indent.back() == '\t') end_indent.pop_back();
        opened.children.push_back(make_text_node(children_indent));
        opened.children.push_back(std::move(properties));
        opened.children.push_back(make_text_node(end_indent));
        const std::uint64_t parent_id = parent->nid;
        transaction.remove_node(part, owner_id);
        (void)transaction.insert_node(part, parent_id, index, std::move(opened));
        return true;
    }
    const std::size_t at = index_after_last_element(*owner);
    (void)insert_indented(transaction, part, owner_id, at, children_indent, std::move(properties));
    return true;
}

std::string PageItemModel::layer_colour_hex() const {
    const svgscene::Node* n = node();
    return n ? idml::layer_colour_hex(*n) : std::string();
}

std::string PageItemModel::layer_colour_name() const {
    const svgscene::Node* n = node();
    return n ? idml::layer_colour_name(*n) : std::string();
}

std::string layer_colour_hex(const svgscene::Node& layer) {
    const UiColourRef ref = read_ui_colour_property(layer, "LayerColor", std::nullopt);
    if (!ref.present || !ref.resolved) return {};
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", ref.red, ref.green, ref.blue);
    return hex;
}

std::string layer_colour_name(const svgscene::Node& layer) {
    const svgscene::Node* properties = child_named(layer, "Properties");
    const svgscene::Node* prop = properties ? child_named(*properties, "LayerColor") : nullptr;
    if (!prop || prop->attr("type") == "list") return {};
    return read_ui_colour_property(layer, "LayerColor", std::nullopt).text;
}

}  // namespace idml
