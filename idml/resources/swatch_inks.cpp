// Ink records, the ink table and the ink breakdown of swatches.
#include "idml/resources/swatch_inks.h"

#include <algorithm>
#include <vector>

#include "idml/model/doc_model.h"
#include "idml/model/item_geometry.h"
#include "idml/package/reference_text.h"
#include "idml/resources/colour_conversion.h"
#include "idml/resources/colour_settings.h"
#include "idml/resources/swatch_colour.h"
#include "idml/resources/swatch_lookup.h"
#include "idml/resources/swatch_preview.h"

namespace idml {
namespace {

const svgscene::Node* graphic_root(DocModel& model) {
    return model.part_root_element(model.graphic_part());
}

// The numbers before the first token that is not one.
std::vector<double> leading_numbers(const std::string& text) {
    std::vector<double> values;
    (void)parse_number_list(text, values);
    return values;
}

int process_channel(const std::string& name) {
    const std::vector<std::string>& names = process_ink_names();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(i);
    return -1;
}

bool in_table(const std::vector<InkTableEntry>& table, const std::string& name) {
    return std::any_of(table.begin(), table.end(),
                       [&](const InkTableEntry& e) { return e.name == name; });
}

void append_process(InkBreakdown& out, const double cmyk[4]) {
    for (int i = 0; i < 4; ++i)
        if (cmyk[i] > 1e-9) out.components.push_back({process_ink_names()[i], cmyk[i]});
}

bool mixed_ink_breakdown(const svgscene::Node& node, bool group, InkBreakdown& out) {
    std::vector<std::string> names = split_ink_list(node.attr("InkNameList"));
    if (names.empty())
        for (const std::string& token : split_ink_list(node.attr("InkList")))
            names.push_back(ink_name_from_self(token));
    for (std::string& name : names) name = strip_id_prefix(name);
    const std::vector<double> percents = leading_numbers(node.attr("InkPercentages"));
    if (names.empty()) return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        double percent = 100;
        if (i < percents.size()) {
            if (percents[i] <= 1e-9) continue;
            percent = percents[i];
        }
        out.components.push_back({names[i], percent});
    }
    if (group && percents.empty()) out.approximated = true;
    return true;
}

bool colour_breakdown(DocModel& model, const std::string& self, const svgscene::Node& node,
                      int depth, InkBreakdown& out) {
    const std::string color_model = node.attr("Model");
    if (color_model == "Registration") {
        out.registration = true;
        for (const InkTableEntry& e : cached_ink_table(model))
            out.components.push_back({e.name, 100});
        return true;
    }
    if (color_model == "Spot") {
        const std::string name = strip_id_prefix(node.attr("Name"));
        if (name.empty()) return false;
        out.components.push_back({name, 100});
        return true;
    }
    const std::vector<double> values = leading_numbers(node.attr("ColorValue"));
    const std::string space = node.attr("Space");
    double cmyk[4] = {0, 0, 0, 0};
    if (space == "CMYK" && values.size() >= 4) {
        std::copy_n(values.begin(), 4, cmyk);
    } else if ((space == "RGB" || space == "LAB") && values.size() >= 3) {
        std::string hex;
        bool none = false;
        if (!resolve_swatch_rgb(model, self, depth + 1, 1, hex, none)) return false;
        if (none) {
            out.none = true;
            return true;
        }
        int r = 0, g = 0, b = 0;
        if (!parse_hex_rgb(hex, r, g, b)) return false;
        rgb_to_cmyk_naive(r, g, b, cmyk);
        out.approximated = true;
    } else if (values.size() >= 4) {
        std::copy_n(values.begin(), 4, cmyk);
    } else {
        return false;
    }
    append_process(out, cmyk);
    return true;
}

}  // namespace

const std::vector<std::string>& process_ink_names() {
    static const std::vector<std::string> names = {"Process Cyan", "Process Magenta",
                                                   "Process Yellow", "Process Black"};
    return names;
}

bool is_process_ink_name(const std::string& name) { return process_channel(name) >= 0; }

std::vector<InkRecord> read_inks(DocModel& model) {
    std::vector<InkRecord> inks;
    const svgscene::Node* root = graphic_root(model);
    if (!root) return inks;
    for (const svgscene::Node& child : root->children) {
        if (!child.is_element() || resource_local_name(child) != "Ink") continue;
        InkRecord ink;
        ink.self = child.attr("Self");
        ink.name = strip_id_prefix(child.attr("Name"));
        ink.is_process = is_process_ink_name(ink.name);
        ink.convert_to_process = child.attr("ConvertToProcess") == "true";
        ink.neutral_density = resource_number_attr(child, "NeutralDensity", 0);
        ink.angle = resource_number_attr(child, "Angle", 0);
        ink.frequency = resource_number_attr(child, "Frequency", 0);
        ink.print_ink = child.attr("PrintInk") != "false";
        inks.push_back(std::move(ink));
    }
    return inks;
}

std::vector<InkTableEntry> build_ink_table(DocModel& model) {
    std::vector<InkTableEntry> table;
    const svgscene::Node* root = graphic_root(model);
    if (!root) return table;
    const ColorSettings settings = read_color_settings(model);
    for (int i = 0; i < 4; ++i) {
        proxy::ColorSample sample;
        sample.space = proxy::ColorSample::kCmyk;
        sample.v[i] = 100;
        sample.profile = settings.cmyk_profile;
        double r = 0, g = 0, b = 0;
        sample.to_rgb(r, g, b);
        table.push_back({process_ink_names()[static_cast<std::size_t>(i)], false,
                         rgb_hex(r, g, b), "", 0});
    }
    for (const svgscene::Node& child : root->children) {
        if (!child.is_element() || resource_local_name(child) != "Color" ||
            child.attr("Model") != "Spot")
            continue;
        const std::string name = strip_id_prefix(child.attr("Name"));
        if (name.empty() || in_table(table, name)) continue;
        const std::string self = child.attr("Self");
        std::string hex;
        bool none = false;
        if (!resolve_swatch_rgb(model, self, 0, 1, hex, none) || none) hex = "#808080";
        table.push_back({name, true, hex, self, 0});
    }
    const std::vector<InkRecord> inks = read_inks(model);
    for (const InkRecord& ink : inks)
        if (!ink.is_process && !in_table(table, ink.name))
            table.push_back({ink.name, true, "#808080", "", 0});
    for (InkTableEntry& entry : table)
        for (const InkRecord& ink : inks)
            if (ink.name == entry.name) {
                entry.density = ink.neutral_density;
                break;
            }
    return table;
}

std::string ink_breakdown_rgb(DocModel& model, const InkBreakdown& breakdown,
                              const std::vector<InkTableEntry>& table,
                              const SeparationPreview& preview, bool& none) {
    none = false;
    if (breakdown.none) {
        none = true;
        return {};
    }
    double cmyk[4] = {0, 0, 0, 0};
    std::vector<std::pair<const InkTableEntry*, double>> spots;
    for (const InkComponent& c : breakdown.components) {
        if (preview.active && !ink_not_switched_off(preview, c.ink)) continue;
        const int channel = process_channel(c.ink);
        if (channel >= 0) {
            cmyk[channel] = std::min(cmyk[channel] + c.percent, 100.0);
            continue;
        }
        for (const InkTableEntry& e : table)
            if (e.name == c.ink) {
                spots.emplace_back(&e, c.percent);
                break;
            }
    }
    proxy::ColorSample sample;
    sample.space = proxy::ColorSample::kCmyk;
    std::copy_n(cmyk, 4, sample.v);
    sample.profile = read_color_settings(model).cmyk_profile;
    double rgb[3] = {0, 0, 0};
    sample.to_rgb(rgb[0], rgb[1], rgb[2]);
    for (const auto& [entry, percent] : spots) {
        int spot[3] = {0, 0, 0};
        if (!parse_hex_rgb(entry->hex, spot[0], spot[1], spot[2])) continue;
        const double t = std::clamp(percent / 100, 0.0, 1.0);
        // The spot ink at tint t printed over what is already there.
        for (int i = 0; i < 3; ++i) rgb[i] = rgb[i] * (255 + (spot[i] - 255) * t) / 255;
    }
    return rgb_hex(rgb[0], rgb[1], rgb[2]);
}

bool ink_breakdown(DocModel& model, const std::string& self, InkBreakdown& out) {
    out = InkBreakdown{};
    return resolve_ink_breakdown(model, self, 0, out);
}

bool resolve_ink_breakdown(DocModel& model, const std::string& self, int depth,
                           InkBreakdown& out) {
    if (depth > kMaxSwatchDepth) return false;
    const svgscene::Node* node = find_resource_element(model, self);
    if (!node) return false;
    const std::string kind = resource_local_name(*node);
    if (kind == "Swatch" || node->attr("Name") == "None") {
        out.none = true;
        return true;
    }
    if (kind == "Tint") {
        InkBreakdown base;
        if (!resolve_ink_breakdown(model, node->attr("BaseColor"), depth + 1, base)) return false;
        const double w = std::clamp(resource_number_attr(*node, "TintValue", 100) / 100, 0.0, 1.0);
        out = std::move(base);
        for (InkComponent& c : out.components) c.percent *= w;
        return true;
    }
    if (kind == "MixedInk" || kind == "MixedInkGroup")
        return mixed_ink_breakdown(*node, kind == "MixedInkGroup", out);
    if (kind == "Color") return colour_breakdown(model, self, *node, depth, out);
    return false;
}

std::string ink_name_from_self(const std::string& ink_self) {
    std::string text = ink_self;
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.size() > 3 && text.compare(0, 4, "Ink/") == 0) text.erase(0, 4);
    return strip_id_prefix(text);
}

std::vector<std::string> split_ink_list(const std::string& text) {
    std::vector<std::string> tokens;
    std::string current;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (!current.empty()) tokens.push_back(percent_decode(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty()) tokens.push_back(percent_decode(current));
    return tokens;
}

bool ink_not_switched_off(const SeparationPreview& preview, const std::string& ink) {
    return std::find(preview.off.begin(), preview.off.end(), ink) == preview.off.end();
}

}  // namespace idml
