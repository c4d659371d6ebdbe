// Reading and applying the document and baseline grid preferences.
#include "idml/resources/grid_preferences.h"

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/resources/preference_edit.h"
#include "idml/resources/resource_xml.h"

namespace idml {
namespace {

constexpr const char* kTopOfPage = "TopOfPageOfBaselineGridRelativeOption";
constexpr const char* kTopOfMargin = "TopOfMarginOfBaselineGridRelativeOption";

struct NumberSetting {
    std::optional<double> GridPreferencePatch::*field;
    const char* attribute;
    double low;
    double high;
    const char* label;
};

constexpr NumberSetting kNumbers[] = {
    {&GridPreferencePatch::HorizontalGridlineDivision, "HorizontalGridlineDivision", 0.01, 1000,
     "horizontal gridline division"},
    {&GridPreferencePatch::VerticalGridlineDivision, "VerticalGridlineDivision", 0.01, 1000,
     "vertical gridline division"},
    {&GridPreferencePatch::HorizontalGridSubdivision, "HorizontalGridSubdivision", 1, 1000,
     "horizontal grid subdivision"},
    {&GridPreferencePatch::VerticalGridSubdivision, "VerticalGridSubdivision", 1, 1000,
     "vertical grid subdivision"},
    {&GridPreferencePatch::BaselineStart, "BaselineStart", 0, 1000, "baseline grid start"},
    {&GridPreferencePatch::BaselineDivision, "BaselineDivision", 1, 8640,
     "baseline grid increment"},
    {&GridPreferencePatch::BaselineViewThreshold, "BaselineViewThreshold", 5, 4000,
     "baseline grid view threshold"},
};

struct BoolSetting {
    std::optional<bool> GridPreferencePatch::*field;
    const char* attribute;
};

constexpr BoolSetting kBools[] = {
    {&GridPreferencePatch::DocumentGridShown, "DocumentGridShown"},
    {&GridPreferencePatch::DocumentGridSnapto, "DocumentGridSnapto"},
    {&GridPreferencePatch::GridsInBack, "GridsInBack"},
    {&GridPreferencePatch::BaselineGridShown, "BaselineGridShown"},
};

// The indentation of the element's children: the whitespace before its first element child.
std::string grid_child_indent(const svgscene::Node& element) {
    return child_indent(element, "\n\t\t");
}

}  // namespace

bool GridPreferences::relative_to_margin() const {
    return baseline_relative_option == kTopOfMargin;
}

GridPreferences read_grid_preference_element(const svgscene::Node* element) {
    GridPreferences g;
    if (!element) {
        g.grid_colour.text = "LightGray";
        g.grid_colour.resolved =
            ui_colour_rgb("LightGray", g.grid_colour.red, g.grid_colour.green, g.grid_colour.blue);
        g.baseline_colour.text = "LightBlue";
        g.baseline_colour.resolved = ui_colour_rgb("LightBlue", g.baseline_colour.red,
                                                   g.baseline_colour.green, g.baseline_colour.blue);
        return g;
    }
    const svgscene::Node& e = *element;
    g.present = true;
    g.document_grid_shown = attr_bool(e, "DocumentGridShown", false);
    g.document_grid_snap = attr_bool(e, "DocumentGridSnapto", false);
    g.horizontal_gridline_division = attr_number(e, "HorizontalGridlineDivision", 72);
    g.vertical_gridline_division = attr_number(e, "VerticalGridlineDivision", 72);
    g.horizontal_subdivisions = attr_int_truncated(e, "HorizontalGridSubdivision", 8);
    g.vertical_subdivisions = attr_int_truncated(e, "VerticalGridSubdivision", 8);
    g.grids_in_back = attr_bool(e, "GridsInBack", true);
    g.baseline_grid_shown = attr_bool(e, "BaselineGridShown", false);
    g.baseline_start = attr_number(e, "BaselineStart", 36);
    g.baseline_division = attr_number(e, "BaselineDivision", 12);
    g.baseline_view_threshold = attr_number(e, "BaselineViewThreshold", 75);
    g.baseline_relative_option = attr_text(e, "BaselineGridRelativeOption", kTopOfPage);
    g.grid_colour = read_ui_colour_property(e, "GridColor", std::string("LightGray"));
    g.baseline_colour = read_ui_colour_property(e, "BaselineColor", std::string("LightBlue"));
    return g;
}

GridPreferences read_grid_preference(DocModel& model) {
    return read_grid_preference_element(model.preference("GridPreference"));
}

PrefEditResult grid_options_apply(PackageScene& package, const GridPreferencePatch& patch,
                                  const std::string& label) {
    for (const NumberSetting& s : kNumbers) {
        const std::string refusal = number_refusal(patch.*s.field, s.low, s.high, s.label);
        if (!refusal.empty()) return PrefEditResult::refused(refusal);
    }
    if (const auto& o = patch.BaselineGridRelativeOption; o && *o != kTopOfPage && *o != kTopOfMargin) {
        return PrefEditResult::refused(
            quoted_refusal(*o, " is not one of IDML's baseline grid origins"));
    }
    for (const auto* colour : {&patch.GridColor, &patch.BaselineColor}) {
        std::uint8_t r, g, b;
        if (*colour && !ui_colour_rgb(**colour, r, g, b)) {
            return PrefEditResult::refused(
                quoted_refusal(**colour, " is not an InDesign UI colour"));
        }
    }
    DocModel model(&package);
    PreferenceElement pref = find_preference(model, "GridPreference");
    if (!pref.element) {
        return PrefEditResult::refused("idml: this document has no <GridPreference> to change");
    }

    PackageTransaction txn = package.begin(label.empty() ? "Grid Preferences" : label);
    const svgscene::Node& element = *pref.element;
    for (const BoolSetting& s : kBools) {
        if (const auto& v = patch.*s.field) {
            set_attr_if_changed(txn, pref.part, element, s.attribute, *v ? "true" : "false");
        }
    }
    for (const NumberSetting& s : kNumbers) {
        if (const auto& v = patch.*s.field) {
            set_attr_if_changed(txn, pref.part, element, s.attribute, format_attr_number(*v));
        }
    }
    if (patch.BaselineGridRelativeOption) {
        set_attr_if_changed(txn, pref.part, element, "BaselineGridRelativeOption",
                            *patch.BaselineGridRelativeOption);
    }
    const std::string indent = grid_child_indent(element);
    const std::pair<const std::optional<std::string>*, std::pair<const char*, const char*>>
        colours[] = {{&patch.GridColor, {"GridColor", "LightGray"}},
                     {&patch.BaselineColor, {"BaselineColor", "LightBlue"}}};
    for (const auto& [given, names] : colours) {
        if (!*given) continue;
        // Looked up afresh: writing the first colour may have replaced a self-closing element.
        const svgscene::Node* current = find_preference(model, "GridPreference").element;
        if (!current) return roll_back_refused(txn, "idml: the grid element is not addressable");
        const UiColourRef now =
            read_ui_colour_property(*current, names.first, std::string(names.second));
        if (now.text == **given) continue;
        std::string message;
        if (!write_ui_colour_property(package, txn, pref.part, current->nid, names.first, **given,
                                      indent, message)) {
            return roll_back_refused(txn, message);
        }
    }
    return commit_pref_edit(package, txn, "idml: the document already has these grid preferences");
}

}  // namespace idml
