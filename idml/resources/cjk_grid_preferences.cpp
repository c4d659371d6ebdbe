// Reading and applying the CJK grid preferences.
#include "idml/resources/cjk_grid_preferences.h"

#include <cmath>

#include "idml/model/doc_model.h"
#include "idml/package/package_scene.h"
#include "idml/package/package_transaction.h"
#include "idml/package/preference_authoring.h"
#include "idml/resources/grid_authoring.h"
#include "idml/resources/preference_edit.h"
#include "idml/resources/resource_xml.h"

namespace idml {
namespace {

constexpr const char* kElement = "CjkGridPreference";
constexpr const char* kColour = "LayoutGridColorIndex";

struct BoolSetting {
    std::optional<bool> CjkGridPatch::*patch;
    bool CjkGridPrefs::*prefs;
    const char* name;
};

// In the order they are written.
constexpr BoolSetting kBools[] = {
    {&CjkGridPatch::ShowAllLayoutGrids, &CjkGridPrefs::ShowAllLayoutGrids, "ShowAllLayoutGrids"},
    {&CjkGridPatch::ShowAllFrameGrids, &CjkGridPrefs::ShowAllFrameGrids, "ShowAllFrameGrids"},
    {&CjkGridPatch::SnapToLayoutGrid, &CjkGridPrefs::SnapToLayoutGrid, "SnapToLayoutGrid"},
    {&CjkGridPatch::SingleLineColorMode, &CjkGridPrefs::SingleLineColorMode,
     "SingleLineColorMode"},
    {&CjkGridPatch::ICFMode, &CjkGridPrefs::ICFMode, "ICFMode"},
    {&CjkGridPatch::UseCircularCells, &CjkGridPrefs::UseCircularCells, "UseCircularCells"},
    {&CjkGridPatch::ShowCharacterCount, &CjkGridPrefs::ShowCharacterCount, "ShowCharacterCount"},
};

bool any(const CjkGridPatch& p) {
    for (const BoolSetting& s : kBools) {
        if (p.*s.patch) return true;
    }
    return p.MinimumScale || p.ColorEveryNthCell || p.LayoutGridColorIndex;
}

}  // namespace

CjkGridPrefs read_cjk_grid_element(const svgscene::Node* element) {
    CjkGridPrefs prefs;
    if (element) {
        prefs.present = true;
        for (const BoolSetting& s : kBools) {
            prefs.*s.prefs = attr_bool(*element, s.name, prefs.*s.prefs);
        }
        prefs.MinimumScale = attr_number(*element, "MinimumScale", prefs.MinimumScale);
        prefs.ColorEveryNthCell =
            attr_int_truncated(*element, "ColorEveryNthCell", prefs.ColorEveryNthCell);
        prefs.LayoutGridColorIndex =
            read_ui_colour_property(*element, kColour, std::string("GridGreen"));
        return prefs;
    }
    // No element: the same reader over an element without the property gives the default colour.
    prefs.LayoutGridColorIndex =
        read_ui_colour_property(svgscene::Node{}, kColour, std::string("GridGreen"));
    return prefs;
}

CjkGridPrefs read_cjk_grid_preference(DocModel& model) {
    return read_cjk_grid_element(model.preference(kElement));
}

PrefEditResult cjk_grid_preference_apply(PackageScene& package, const CjkGridPatch& patch,
                                         const std::string& label) {
    if (!any(patch)) return PrefEditResult::refused("idml: this grid view change asks for nothing");
    std::string refusal = range_refusal(patch.MinimumScale, 5, 4000, "grid view threshold");
    if (!refusal.empty()) return PrefEditResult::refused(refusal);
    if (const auto& n = patch.ColorEveryNthCell; n && !(*n >= 1 && *n <= 1000)) {
        return PrefEditResult::refused(
            "idml: \"colour every nth cell\" must be between 1 and 1000 (this document was asked "
            "for " + format_attr_number(*n) + ")");
    }
    std::uint8_t r, g, b;
    if (patch.LayoutGridColorIndex && !ui_colour_rgb(*patch.LayoutGridColorIndex, r, g, b)) {
        return PrefEditResult::refused(
            quoted_refusal(*patch.LayoutGridColorIndex, " is not an InDesign UI colour"));
    }

    PackageTransaction txn = package.begin(label.empty() ? "CJK Grid Preferences" : label);
    const PreferenceAuthoring authored = author_preference(package, txn, kElement);
    if (!authored.present) return roll_back_refused(txn, authored.message);
    const svgscene::Node* element = package.find_node(authored.part, authored.node);
    if (!element) {
        return roll_back_refused(txn,
                                 "idml: <CjkGridPreference> is not addressable after being created");
    }
    for (const BoolSetting& s : kBools) {
        if (const auto& v = patch.*s.patch) {
            set_attr_if_changed(txn, authored.part, *element, s.name, *v ? "true" : "false");
            element = package.find_node(authored.part, authored.node);
        }
    }
    if (patch.MinimumScale) {
        set_attr_if_changed(txn, authored.part, *element, "MinimumScale",
                            format_attr_number(*patch.MinimumScale));
        element = package.find_node(authored.part, authored.node);
    }
    if (patch.ColorEveryNthCell) {
        set_attr_if_changed(txn, authored.part, *element, "ColorEveryNthCell",
                            format_attr_number(std::floor(*patch.ColorEveryNthCell + 0.5)));
        element = package.find_node(authored.part, authored.node);
    }
    if (const auto& colour = patch.LayoutGridColorIndex) {
        const UiColourRef now = read_ui_colour_property(*element, kColour, std::string("GridGreen"));
        if (now.text != *colour) {
            std::string error;
            if (!write_grid_property(package, txn, authored.part, authored.node, kColour,
                                     enum_element_text(kColour, *colour),
                                     child_indent(*element, "\n\t\t"), &error)) {
                return roll_back_refused(txn, error);
            }
        }
    }
    return commit_pref_edit(package, txn,
                            "idml: the document already has these CJK grid preferences");
}

}  // namespace idml
