// The ordered swatch list.
#include "idml/resources/swatch_list.h"

#include <utility>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/package/package_scene.h"
#include "idml/package/reference_text.h"
#include "idml/resources/swatch_colour.h"
#include "idml/resources/swatch_inks.h"
#include "idml/resources/swatch_lookup.h"
#include "idml/resources/swatch_writers.h"

namespace idml {

namespace {

bool is_unnamed(const std::string& name) {
    return name.empty() || (name.size() >= 4 && name.compare(0, 4, "$ID/") == 0);
}

struct ColourGroups {
    std::vector<std::pair<std::string, std::string>> members;  // ColorGroupSwatch Self, group
    std::vector<std::string> order;                            // SwatchItemRef in order
};

ColourGroups read_colour_groups(DocModel& model) {
    ColourGroups out;
    const PackageScene* package = model.package_scene();
    const std::int32_t designmap = package == nullptr ? -1 : package->table.designmap;
    const svgscene::Node* root = designmap < 0 ? nullptr : model.part_root_element(designmap);
    if (root == nullptr) return out;
    for (const svgscene::Node& group : root->children) {
        if (!group.is_element() || svgscene::local_name(group.name) != "ColorGroup") continue;
        const std::string name = group.attr("Name");
        for (const svgscene::Node& member : group.children) {
            if (!member.is_element() || svgscene::local_name(member.name) != "ColorGroupSwatch") {
                continue;
            }
            out.members.emplace_back(member.attr("Self"), name);
            std::string ref = member.attr("SwatchItemRef");
            if (!ref.empty()) out.order.push_back(std::move(ref));
        }
    }
    return out;
}

std::vector<std::string> mixture_inks(const svgscene::Node& element) {
    std::vector<std::string> names = split_ink_list(element.attr("InkNameList"));
    if (names.empty()) {
        for (const std::string& token : split_ink_list(element.attr("InkList"))) {
            names.push_back(ink_name_from_self(token));
        }
    }
    for (std::string& name : names) name = strip_id_prefix(name);
    return names;
}

std::vector<SwatchInfo> in_group_order(std::vector<SwatchInfo> list,
                                       const std::vector<std::string>& order) {
    std::vector<SwatchInfo> out;
    std::vector<bool> taken(list.size(), false);
    for (const std::string& ref : order) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (taken[i] || list[i].self != ref) continue;
            taken[i] = true;
            out.push_back(std::move(list[i]));
            break;
        }
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!taken[i]) out.push_back(std::move(list[i]));
    }
    return out;
}

}  // namespace

bool is_swatch_kind(std::string_view kind) {
    return kind == "Color" || kind == "Tint" || kind == "Gradient" || kind == "Swatch" ||
           kind == "MixedInk" || kind == "MixedInkGroup";
}

std::vector<SwatchInfo> list_swatches(DocModel& model) {
    std::vector<SwatchInfo> out;
    const std::int32_t part = model.graphic_part();
    const svgscene::Node* root = part < 0 ? nullptr : model.part_root_element(part);
    if (root == nullptr) return out;
    const ColourGroups groups = read_colour_groups(model);
    for (const svgscene::Node& c : root->children) {
        if (!c.is_element()) continue;
        SwatchInfo info;
        info.kind = resource_local_name(c);
        if (!is_swatch_kind(info.kind)) continue;
        info.name = c.attr("Name");
        if (is_unnamed(info.name) || c.attr("Visible") == "false") continue;
        info.self = c.attr("Self");
        info.space = c.attr("Space");
        info.model = c.attr("Model");
        (void)parse_number_list(c.attr("ColorValue"), info.values);
        if (info.kind == "Tint") {
            info.tint_value = resource_number_attr(c, "TintValue", 100);
            info.base_color = c.attr("BaseColor");
        }
        const std::string group_ref = c.attr("SwatchColorGroupReference");
        if (!group_ref.empty() && group_ref != "n") {
            for (const auto& [member, name] : groups.members) {
                if (member == group_ref) {
                    info.group = name;
                    break;
                }
            }
        }
        if (info.kind == "MixedInk" || info.kind == "MixedInkGroup") {
            info.inks = mixture_inks(c);
            (void)parse_number_list(c.attr("InkPercentages"), info.ink_percents);
            if (info.kind == "MixedInkGroup") info.base_color = c.attr("BaseColor");
        }
        info.global = is_global_color(c);
        out.push_back(std::move(info));
    }
    // Display colours last: resolving a swatch may refresh the model's caches.
    for (SwatchInfo& info : out) {
        if (info.kind == "Gradient") continue;
        std::string hex;
        bool none = false;
        if (swatch_rgb(model, info.self, 1, hex, none)) {
            info.none = none;
            if (!none) info.hex = hex;
        }
    }
    if (groups.order.empty()) return out;
    return in_group_order(std::move(out), groups.order);
}

}  // namespace idml
