#pragma once
// "Create Guide" and "Create Guides": ruler guides added as one undoable step each, the second
// dividing named pages into rows and columns (inside their margins when asked, with gutters),
// after removing the guides the pages carry when asked.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "idml/resources/page_op_result.h"
#include "idml/resources/ruler_guides.h"

namespace idml {

class PackageScene;

struct CreateGuidesOptions {
    std::int32_t rows = 0;
    std::int32_t columns = 0;
    double row_gutter = 0;
    double column_gutter = 0;
    bool fit_to_margins = false;
    bool remove_existing = false;
    std::optional<std::string> colour;
};

// `location` is measured from the left-most page of the page's spread.
[[nodiscard]] PageOpResult add_ruler_guide(PackageScene& package, const std::string& page_self,
                                           bool vertical, double location,
                                           const GuideOptions& options);
[[nodiscard]] PageOpResult create_guides(PackageScene& package,
                                         const std::vector<std::string>& page_selfs,
                                         const CreateGuidesOptions& options);

}  // namespace idml
