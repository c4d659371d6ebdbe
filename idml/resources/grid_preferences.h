#pragma once
// The document grid and baseline grid of a document (<GridPreference> in
// Resources/Preferences.xml): reading them with IDML's defaults and applying a change as one
// undo step. Read by the projector and the story layout; changed by the grid options command.

#include <cstdint>
#include <optional>
#include <string>

#include "idml/resources/pref_edit_result.h"
#include "idml/resources/ui_colours.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;
class PackageScene;

struct GridPreferences {
    bool present = false;
    bool document_grid_shown = false;
    bool document_grid_snap = false;
    double horizontal_gridline_division = 72;
    double vertical_gridline_division = 72;
    std::int32_t horizontal_subdivisions = 8;
    std::int32_t vertical_subdivisions = 8;
    bool grids_in_back = true;
    bool baseline_grid_shown = false;
    double baseline_start = 36;
    double baseline_division = 12;
    double baseline_view_threshold = 75;
    std::string baseline_relative_option = "TopOfPageOfBaselineGridRelativeOption";
    UiColourRef grid_colour;
    UiColourRef baseline_colour;

    // BaselineStart is measured from the top margin (else from the top of the page).
    [[nodiscard]] bool relative_to_margin() const;
};

// Reads a <GridPreference> element; null gives every default (colours resolved, not present).
[[nodiscard]] GridPreferences read_grid_preference_element(const svgscene::Node* element);
// The document's <GridPreference>.
[[nodiscard]] GridPreferences read_grid_preference(DocModel& model);

// A change request: each setting optional.
struct GridPreferencePatch {
    std::optional<bool> DocumentGridShown;
    std::optional<bool> DocumentGridSnapto;
    std::optional<bool> GridsInBack;
    std::optional<bool> BaselineGridShown;
    std::optional<double> HorizontalGridlineDivision;
    std::optional<double> VerticalGridlineDivision;
    std::optional<double> HorizontalGridSubdivision;
    std::optional<double> VerticalGridSubdivision;
    std::optional<double> BaselineStart;
    std::optional<double> BaselineDivision;
    std::optional<double> BaselineViewThreshold;
    std::optional<std::string> BaselineGridRelativeOption;
    std::optional<std::string> GridColor;
    std::optional<std::string> BaselineColor;
};

// Checks every value, then changes <GridPreference> in one transaction under `label` (empty:
// "Grid Preferences"). The element is never created here.
[[nodiscard]] PrefEditResult grid_options_apply(PackageScene& package,
                                                const GridPreferencePatch& patch,
                                                const std::string& label);

}  // namespace idml
