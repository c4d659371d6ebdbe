#pragma once
// The display settings of a document's CJK layout grids and frame grids (<CjkGridPreference>
// in Resources/Preferences.xml): reading them with their defaults and applying a change as one
// undo step. Read by the projection of spreads; changed by the CJK grid command.

#include <cstdint>
#include <optional>
#include <string>

#include "idml/resources/pref_edit_result.h"
#include "idml/resources/ui_colours.h"
#include "svgscene/core/node.h"

namespace idml {

class DocModel;
class PackageScene;

struct CjkGridPrefs {
    bool present = false;
    bool ShowAllLayoutGrids = false;
    bool ShowAllFrameGrids = true;
    double MinimumScale = 50;
    bool SnapToLayoutGrid = false;
    std::int32_t ColorEveryNthCell = 10;
    bool SingleLineColorMode = true;
    bool ICFMode = false;
    bool UseCircularCells = false;
    bool ShowCharacterCount = true;
    UiColourRef LayoutGridColorIndex;
};

struct CjkGridPatch {
    std::optional<bool> ShowAllLayoutGrids;
    std::optional<bool> ShowAllFrameGrids;
    std::optional<double> MinimumScale;
    std::optional<bool> SnapToLayoutGrid;
    std::optional<double> ColorEveryNthCell;
    std::optional<bool> SingleLineColorMode;
    std::optional<bool> ICFMode;
    std::optional<bool> UseCircularCells;
    std::optional<bool> ShowCharacterCount;
    std::optional<std::string> LayoutGridColorIndex;  // a UI colour name
};

// Reads a <CjkGridPreference> element; null gives the defaults (colour GridGreen, not present).
[[nodiscard]] CjkGridPrefs read_cjk_grid_element(const svgscene::Node* element);
// The document's <CjkGridPreference>; never fails.
[[nodiscard]] CjkGridPrefs read_cjk_grid_preference(DocModel& model);

// Checks the change, then applies it in one transaction under `label` (empty: "CJK Grid
// Preferences"), authoring the element from its template when missing.
[[nodiscard]] PrefEditResult cjk_grid_preference_apply(PackageScene& package,
                                                       const CjkGridPatch& patch,
                                                       const std::string& label);

}  // namespace idml
