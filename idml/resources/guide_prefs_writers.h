#pragma once
// The writers that "Guides & Pasteboard" and "Margins and Columns" put into one step with the
// guide preferences: the pasteboard preference and the margins and columns of named pages,
// each with its check, and the two operations themselves.

#include <optional>
#include <string>
#include <vector>

#include "idml/resources/guide_prefs.h"
#include "idml/resources/page_op_result.h"

namespace idml {

class PackageScene;
class PackageTransaction;

struct PasteboardPreferenceEdit {
    std::optional<double> margin_x;  // PasteboardMargins, horizontal then vertical
    std::optional<double> margin_y;
    std::optional<double> minimum_space_above_and_below;
    std::optional<std::string> preview_background_colour;
    std::optional<std::string> bleed_guide_colour;
    std::optional<std::string> slug_guide_colour;
};

struct MarginsColumnsRequest {
    std::optional<double> top;
    std::optional<double> left;
    std::optional<double> bottom;
    std::optional<double> right;
    std::optional<int> column_count;
    std::optional<double> column_gutter;
};

[[nodiscard]] std::string check_pasteboard_edit(const PasteboardPreferenceEdit& edit);
// True when written or when nothing was asked; false with the reason in `message` (when given).
bool write_pasteboard_preference(PackageScene& package, PackageTransaction& transaction,
                                 const PasteboardPreferenceEdit& edit, bool* changed,
                                 std::string* message);

[[nodiscard]] std::string margins_validate(const MarginsColumnsRequest& request);
// Writes the MarginPreference of every named page (margins, columns, gutter, ColumnsPositions);
// `master_too` is reserved for the master-page variant and must be false here.
bool margins_columns_apply(PackageScene& package, PackageTransaction& transaction,
                           const std::vector<std::string>& pages,
                           const MarginsColumnsRequest& request, bool master_too, bool* changed,
                           std::string* message);

[[nodiscard]] PageOpResult set_guides_and_pasteboard(PackageScene& package,
                                                     const GuidePreferenceEdit& guides,
                                                     const PasteboardPreferenceEdit& pasteboard,
                                                     const std::string& undo_label);
[[nodiscard]] PageOpResult set_margins_and_columns(PackageScene& package,
                                                   const std::vector<std::string>& pages,
                                                   const MarginsColumnsRequest& request);

}  // namespace idml
