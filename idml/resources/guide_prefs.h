#pragma once
// Guide and view preferences: <GuidePreference> and <ViewPreference> read with their defaults,
// measurement units in points, and the "Guide Preferences" and "Units & Increments" operations,
// each one undoable step with its refusals and no-ops.

#include <optional>
#include <string>

#include "idml/resources/page_op_result.h"
#include "idml/resources/ui_colours.h"

namespace idml {

class DocModel;
class PackageScene;
class PackageTransaction;

// A colour property as the guide code reads it (present, resolved RGB, name).
using UiColour = UiColourRef;

struct GuidePreferenceInfo {
    bool present = false;
    bool guides_in_back = false;
    bool guides_shown = true;
    bool guides_locked = false;
    bool guides_snap_to = true;
    double ruler_guides_view_threshold = 5;
    UiColour ruler_guides_colour;  // name "Cyan" by default
};

struct GuidePreferenceEdit {
    std::optional<bool> guides_in_back;
    std::optional<bool> guides_shown;
    std::optional<bool> guides_locked;
    std::optional<bool> guides_snap_to;
    std::optional<double> ruler_guides_view_threshold;
    std::optional<std::string> ruler_guides_colour;
};

struct ViewPreferenceInfo {
    bool present = false;
    std::string horizontal_units = "Points";
    std::string vertical_units = "Points";
    std::string ruler_origin = "SpreadOrigin";
    double points_per_inch = 72;
    double guide_snap_zone = 4;
    double cursor_key_increment = 1;
    bool rulers_shown = true;
    double horizontal_custom_points = 12;
    double vertical_custom_points = 12;

    // Points in one unit of each axis; 1 when the unit is not recognised.
    [[nodiscard]] double horizontal_points_per_unit() const;
    [[nodiscard]] double vertical_points_per_unit() const;
};

struct ViewPreferenceEdit {
    std::optional<std::string> horizontal_units;
    std::optional<std::string> vertical_units;
    std::optional<std::string> ruler_origin;
    std::optional<double> points_per_inch;
    std::optional<double> guide_snap_zone;
    std::optional<double> cursor_key_increment;
    std::optional<bool> rulers_shown;
};

[[nodiscard]] GuidePreferenceInfo read_guide_preference(DocModel& model);
[[nodiscard]] ViewPreferenceInfo read_view_preference(DocModel& model);

// Points in one unit; false (out untouched) for a unit name that is not recognised.
bool points_per_unit(const std::string& unit, double points_per_inch, double custom_points,
                     double& out);

// True for one of the 37 UI colour names, compared exactly.
[[nodiscard]] bool is_ui_colour_name(const std::string& name);

// The refusal text of an edit; empty when acceptable.
[[nodiscard]] std::string validate_guide_preference_edit(const GuidePreferenceEdit& edit);
// Writes the edit into <GuidePreference> through the caller's transaction; false with the
// reason in `message` (when given). `changed` (when given) tells whether a value differs.
bool write_guide_preference(PackageScene& package, PackageTransaction& transaction,
                            const GuidePreferenceEdit& edit, bool* changed, std::string* message);

[[nodiscard]] PageOpResult set_guide_preferences(PackageScene& package,
                                                 const GuidePreferenceEdit& edit,
                                                 const std::string& undo_label);
[[nodiscard]] PageOpResult set_units_and_increments(PackageScene& package,
                                                    const ViewPreferenceEdit& edit,
                                                    const std::string& undo_label);

// Commits the transaction: ok with its label when a step was stored, the no-op with
// `noop_text` when nothing changed, the store's refusal otherwise.
[[nodiscard]] PageOpResult commit_page_op(PackageScene& package, PackageTransaction& transaction,
                                          const std::string& noop_text);
// Rolls back and refuses with the text.
[[nodiscard]] PageOpResult roll_back_page_op(PackageTransaction& transaction,
                                             const std::string& text);

}  // namespace idml
