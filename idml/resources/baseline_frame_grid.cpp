// Baseline frame grids: reader, checks and writer.
#include "idml/resources/baseline_frame_grid.h"

#include "idml/model/object_style_cascade.h"
#include "idml/package/new_document/new_document_services.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "idml/package/xml_node_text.h"
#include "idml/resources/preference_edit.h"
#include "idml/resources/resource_xml.h"

namespace idml {
namespace {

constexpr const char* kElement = "BaselineFrameGridOption";
constexpr const char* kColour = "BaselineFrameGridColor";

bool is_origin(const std::string& value) {
    return value == "TopOfPage" || value == "TopOfMargin" || value == "TopOfFrame" ||
           value == "TopOfInset";
}

bool fail(std::string& message, const char* text) {
    message = text;
    return false;
}

}  // namespace

bool BaselineFrameGridPatch::any() const {
    return use_custom_grid || starting_offset || relative_option || increment || colour;
}

BaselineFrameGrid read_baseline_frame_grid(const svgscene::Node& element) {
    BaselineFrameGrid grid;
    const svgscene::Node* option = child_named(element, kElement);
    if (!option) {
        grid.colour = read_ui_colour_property(svgscene::Node{}, kColour, std::string("LightBlue"));
        return grid;
    }
    grid.present = true;
    grid.use_custom_grid = attr_bool(*option, "UseCustomBaselineFrameGrid", false);
    grid.starting_offset = attr_number(*option, "StartingOffsetForBaselineFrameGrid", 0);
    grid.relative_option = attr_text(*option, "BaselineFrameGridRelativeOption", "TopOfInset");
    grid.increment = attr_number(*option, "BaselineFrameGridIncrement", 12);
    grid.colour = read_ui_colour_property(*option, kColour, std::string("LightBlue"));
    return grid;
}

BaselineFrameGrid effective_baseline_frame_grid(DocModel& model, const PageItemModel& item) {
    EffectiveElement merged = effective_item_element(model, item, kElement, "");
    svgscene::Node wrapper;
    wrapper.name = "Wrapper";
    if (merged.present) wrapper.children.push_back(std::move(merged.element));
    return read_baseline_frame_grid(wrapper);
}

std::string validate_baseline_frame_grid_patch(const BaselineFrameGridPatch& patch) {
    std::string refusal =
        number_refusal(patch.starting_offset, 0, 8640, "baseline grid starting offset");
    if (refusal.empty()) refusal = number_refusal(patch.increment, 1, 8640, "baseline grid increment");
    if (!refusal.empty()) return refusal;
    if (patch.relative_option && !is_origin(*patch.relative_option)) {
        return quoted_refusal(*patch.relative_option,
                              " is not one of IDML's baseline frame grid origins");
    }
    std::uint8_t r, g, b;
    if (patch.colour && !ui_colour_rgb(*patch.colour, r, g, b)) {
        return quoted_refusal(*patch.colour, " is not an InDesign UI colour");
    }
    return {};
}

std::string baseline_frame_grid_xml(const BaselineFrameGridPatch& p, const BaselineFrameGrid& base,
                                    const std::string& indent) {
    std::string xml = "<BaselineFrameGridOption";
    xml += xml_attr("UseCustomBaselineFrameGrid",
                    p.use_custom_grid.value_or(base.use_custom_grid) ? "true" : "false");
    xml += xml_attr("StartingOffsetForBaselineFrameGrid",
                    format_attr_number(p.starting_offset.value_or(base.starting_offset)));
    xml += xml_attr("BaselineFrameGridRelativeOption",
                    p.relative_option.value_or(base.relative_option));
    xml += xml_attr("BaselineFrameGridIncrement",
                    format_attr_number(p.increment.value_or(base.increment)));
    if (!p.colour) return xml + " />";
    return xml + ">" + indent + "\t<Properties>" + indent + "\t\t" +
           enum_element_text(kColour, *p.colour) + indent + "\t</Properties>" + indent +
           "</BaselineFrameGridOption>";
}

bool baseline_frame_grid_author(PackageScene& package, PackageTransaction& transaction, int part,
                                std::uint64_t frame_id, const BaselineFrameGridPatch& patch,
                                bool& changed, std::string& message) {
    changed = false;
    if (!patch.any()) return true;
    const svgscene::Node* frame = package.find_node(part, frame_id);
    if (!frame) return fail(message, "idml: the text frame is not addressable");
    const std::string indent = child_indent(*frame, "\n\t\t\t");

    if (const svgscene::Node* option = child_named(*frame, kElement)) {
        const BaselineFrameGrid current = read_baseline_frame_grid(*frame);
        const std::uint64_t option_id = option->nid;
        const auto set = [&](const char* name, const std::string& text) {
            transaction.set_attr(part, option_id, name, text);
            changed = true;
        };
        if (patch.use_custom_grid && *patch.use_custom_grid != current.use_custom_grid) {
            set("UseCustomBaselineFrameGrid", *patch.use_custom_grid ? "true" : "false");
        }
        // A NaN on either side counts as different.
        if (patch.starting_offset && !(*patch.starting_offset == current.starting_offset)) {
            set("StartingOffsetForBaselineFrameGrid", format_attr_number(*patch.starting_offset));
        }
        if (patch.relative_option && *patch.relative_option != current.relative_option) {
            set("BaselineFrameGridRelativeOption", *patch.relative_option);
        }
        if (patch.increment && !(*patch.increment == current.increment)) {
            set("BaselineFrameGridIncrement", format_attr_number(*patch.increment));
        }
        if (patch.colour && *patch.colour != current.colour.text) {
            if (!write_ui_colour_property(package, transaction, part, option_id, kColour,
                                          *patch.colour, indent + "\t", message)) {
                return false;
            }
            changed = true;
        }
        return true;
    }

    svgscene::Node element =
        parse_detached_element(baseline_frame_grid_xml(patch, BaselineFrameGrid{}, indent));
    if (element.name.empty()) {
        return fail(message, "idml: the baseline frame grid could not be authored");
    }
    static const std::vector<std::string> followers{
        "TextWrapPreference", "LinkedPageItemOption", "InCopyExportOption", "Image", "PDF", "EPS",
        "SVG", "ImportedPage", "Story", "TextPath"};
    const std::size_t at = index_before_followers(*frame, followers);
    (void)insert_indented(transaction, part, frame_id, at, indent, std::move(element));
    changed = true;
    return true;
}

}  // namespace idml
